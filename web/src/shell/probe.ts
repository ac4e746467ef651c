// A test start of the shell adds one more page script, the desktop suite's probe, which defines
// this global before the page's own code runs. A normal start never has it, and then nothing here
// does anything.

interface Probe {
  expose(name: string, read: () => unknown): void;
}

/** Lets the test probe read a part of the page's state; a no-op without the probe. */
export function exposeToProbe(name: string, read: () => unknown): void {
  const probe = (window as unknown as { __kestuProbe?: Probe }).__kestuProbe;
  probe?.expose(name, read);
}
