// Before the application ends (its quit, or a logout's termination signal) the host calls
// `window.__KESTU_IPC__.flush()` in every page and waits, within a bound, for the promise it
// answers: each part of the page that holds a write back registers here what writes it now.

import type { KestuIpcGlobal } from "./bridge";

type Flush = () => unknown;

const flushes = new Set<Flush>();

/** Runs every registered flush side by side; settles once all have, whatever each answered. */
export async function flushBeforeExit(): Promise<void> {
  await Promise.allSettled([...flushes].map(async (flush) => flush()));
}

/** Adds a flush; answers the function that removes it again. */
export function onExitFlush(flush: Flush): () => void {
  flushes.add(flush);
  return () => {
    flushes.delete(flush);
  };
}

if (typeof window !== "undefined") {
  window.__KESTU_IPC__ = Object.assign(window.__KESTU_IPC__ ?? ({} as KestuIpcGlobal), {
    flush: flushBeforeExit,
  });
}
