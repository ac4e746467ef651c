// A stand-in for the engine's lock manager (navigator.locks), which jsdom lacks: exclusive locks
// granted in the order they were asked for, as the engine grants them to the pages of an origin.
// Two stores in one test share it as two windows share the engine's.
type Task = (lock: Lock | null) => unknown;

export function installFakeLocks(): () => void {
  const tails = new Map<string, Promise<unknown>>();
  const request = (name: string, task: Task) => {
    const before = tails.get(name) ?? Promise.resolve();
    const run = before.then(() => task({ name, mode: "exclusive" } as Lock));
    tails.set(
      name,
      run.catch(() => undefined),
    );
    return run;
  };
  Object.defineProperty(navigator, "locks", { value: { request }, configurable: true });
  return () => {
    Reflect.deleteProperty(navigator, "locks");
  };
}
