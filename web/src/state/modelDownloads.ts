// Model downloads that have ended, told by the control panel to the display window. A download
// can replace a file the display window has already looked for (and found missing) or loaded,
// under the same id and path, so nothing the display window watches would change. The control
// panel writes a stamp per id into the local storage both windows share; the other window hears
// of it through the storage event and locates the model again.
import { useSyncExternalStore } from "react";

export const modelDownloadsStorageKey = "kestu_model_downloads";

/** The last stamp of each id; stamps of one id only grow. */
export type ModelDownloadStamps = Readonly<Record<string, number>>;

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined; // storage access refused
  }
}

function parseStamps(text: string | null | undefined): ModelDownloadStamps {
  if (!text) return {};
  try {
    const value: unknown = JSON.parse(text);
    if (typeof value !== "object" || value === null || Array.isArray(value)) return {};
    const stamps: Record<string, number> = {};
    for (const [id, stamp] of Object.entries(value)) {
      if (typeof stamp === "number" && Number.isFinite(stamp)) stamps[id] = stamp;
    }
    return stamps;
  } catch {
    return {};
  }
}

let lastText: string | null | undefined;
let lastStamps: ModelDownloadStamps = {};

/** The stamps as stored now; an unreadable entry counts as none. */
export function readModelDownloadStamps(): ModelDownloadStamps {
  let text: string | null | undefined;
  try {
    text = storage()?.getItem(modelDownloadsStorageKey);
  } catch {
    text = null;
  }
  if (text !== lastText) {
    lastText = text;
    lastStamps = parseStamps(text);
  }
  return lastStamps;
}

/** Notes that the download of `id` has ended with its file in place. Never throws. */
export function recordModelDownload(id: string, now = Date.now()): void {
  const stamps = readModelDownloadStamps();
  const previous = stamps[id] ?? 0;
  // Two downloads of one id within one millisecond still give two stamps.
  const next = { ...stamps, [id]: Math.max(now, previous + 1) };
  try {
    storage()?.setItem(modelDownloadsStorageKey, JSON.stringify(next));
  } catch {
    // full or unavailable storage: the other window keeps what it shows
  }
}

/** Calls `onChange` whenever another window changes the stamps; answers the unsubscribe. */
export function subscribeModelDownloads(onChange: () => void): () => void {
  const listener = (event: StorageEvent) => {
    // A cleared storage (key null) may have taken the stamps with it.
    if (event.key === modelDownloadsStorageKey || event.key === null) onChange();
  };
  window.addEventListener("storage", listener);
  return () => window.removeEventListener("storage", listener);
}

/** The last download stamp of `id` (0 when none), following downloads ended in the other window. */
export function useModelDownloadStamp(id: string): number {
  return useSyncExternalStore(
    subscribeModelDownloads,
    () => readModelDownloadStamps()[id] ?? 0,
    () => 0,
  );
}
