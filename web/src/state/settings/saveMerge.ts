// Both windows save their whole settings object to one file. A window whose store has not yet
// reloaded the other window's latest save (the poll reads once a second) would write that
// change's old value back with any save of its own, even one a migration makes at start: a
// click in the control panel then undid itself a moment later. So a save is a three-way merge
// per key between what this window last synchronised (its values and the file's, as loaded or
// written), what it holds now and what the file holds now.
import { isRecord } from "../store/numeric";

type Settings = Record<string, unknown>;

/** What a window last loaded from the file or wrote to it, key by key. */
export interface SyncedSettings {
  /** The file's values. */
  file: Settings;
  /** This window's own values at that moment. */
  own: Settings;
}

/** JSON text with object keys sorted, so that equal values compare equal whatever their key order. */
function canonical(value: unknown): string {
  return JSON.stringify(value, (_key, inner: unknown) =>
    isRecord(inner)
      ? Object.fromEntries(
          Object.keys(inner)
            .sort()
            .map((key) => [key, inner[key]]),
        )
      : inner,
  );
}

const same = (a: unknown, b: unknown) => canonical(a) === canonical(b);

/**
 * The object to write: this window's values, except where the file holds a value that another
 * window wrote since this window's last synchronisation and that this window has not changed
 * since then. Answers it with the synchronisation that writing it makes (a key taken from the
 * file keeps its earlier base, so a later save takes it again until this window reloads).
 */
export function mergeForSave(
  own: Settings,
  synced: SyncedSettings | null,
  file: unknown,
): { settings: Settings; synced: SyncedSettings } {
  const settings: Settings = { ...own };
  const next: SyncedSettings = { file: { ...own }, own: { ...own } };
  if (synced === null || !isRecord(file)) return { settings, synced: next };
  for (const key of Object.keys(own)) {
    const theirs = key in file && !same(file[key], synced.file[key]);
    if (theirs && same(own[key], synced.own[key])) {
      settings[key] = file[key];
      next.file[key] = synced.file[key];
      next.own[key] = synced.own[key];
    }
  }
  return { settings, synced: next };
}
