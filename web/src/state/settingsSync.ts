// Keeps this window's store in step with the other window through the settings file, which both
// windows save their whole settings object to.
import { useEffect } from "react";
import { invoke } from "./commands";
import { usePetStore } from "./store/usePetStore";

const pollIntervalMs = 1000;

/**
 * The text that tells whether the saved settings changed. It covers the whole saved object: comparing
 * only the display fields would leave a window with a stale language, music or preset list, which its
 * next save would then write back over the other window's choice.
 */
export function settingsSyncSignature(settings: unknown): string {
  return JSON.stringify(settings) ?? "";
}

/** What the poll needs to know of this window's own changes. */
export interface LocalChanges {
  /** Grows with every change this window makes. */
  count: () => number;
  /** True while a change is waiting for its save or being written. */
  unsaved: () => boolean;
}

const noLocalChanges: LocalChanges = { count: () => 0, unsaved: () => false };

/**
 * Polls the settings file once a second and reloads the store when it changed. Ticks do not wait for
 * each other; a failing tick is skipped. A reload must never take back a change of this window: one
 * made before the file was read, or while the reload reads it again, is not in what was read, and its
 * save would then write the reloaded values. So the store is left alone whenever a change has come
 * since the tick began or is still on its way to the file; the file is looked at again once the save
 * has landed. Returns the function that stops the poll.
 */
export function startSettingsSync(
  loadSettings: (mayMerge: () => boolean) => Promise<boolean | void>,
  localChanges: LocalChanges = noLocalChanges,
): () => void {
  let lastSignature = "";
  let stopped = false;
  const tick = async () => {
    const changesBefore = localChanges.count();
    const untouched = () => localChanges.count() === changesBefore && !localChanges.unsaved();
    const saved = await invoke<unknown>("load_app_settings", {});
    if (stopped || !saved || !untouched()) return;
    const signature = settingsSyncSignature(saved);
    if (signature === lastSignature) return;
    lastSignature = signature;
    // A reload that gave way to a local change leaves the file to be read again.
    if ((await loadSettings(untouched)) === false) lastSignature = "";
  };
  const timer = setInterval(() => {
    tick().catch(() => {});
  }, pollIntervalMs);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}

/** The poll's view of a store's own changes. */
export function localChangesOf(
  store: () => {
    _localChangeCount: () => number;
    _hasUnsavedChanges: () => boolean;
  },
): LocalChanges {
  return {
    count: () => store()._localChangeCount(),
    unsaved: () => store()._hasUnsavedChanges(),
  };
}

/** Mounted once by each window's root. */
export function useSettingsSync(): void {
  useEffect(
    () =>
      startSettingsSync(
        (mayMerge) => usePetStore.getState().loadSettings(mayMerge),
        localChangesOf(() => usePetStore.getState()),
      ),
    [],
  );
}
