// A save reads the settings file, merges and writes it back: two native calls. Should the other
// window's read and write fall between them, one of the two saves is based on a file that the
// other has since replaced, and writes back what the other had just changed. So the whole
// read-merge-write runs under a Web Lock, which the browser engine grants to one page at a time
// among all pages of the origin (both windows load the page from the same origin and share one
// website data store). The same lock also keeps this window's own saves in order.
export const settingsSaveLockName = "kestu-settings-save";

// Where the engine offers no lock manager, saves are at least kept in order within this page.
let pageQueue: Promise<unknown> = Promise.resolve();

/** Runs the task while this page holds the settings lock; answers the task's result. */
export function withSettingsLock<T>(task: () => Promise<T>): Promise<T> {
  const locks = (globalThis.navigator as Partial<Navigator> | undefined)?.locks;
  if (locks) return locks.request(settingsSaveLockName, task) as Promise<T>;
  const run = pageQueue.then(task, task);
  pageQueue = run.catch(() => undefined);
  return run;
}
