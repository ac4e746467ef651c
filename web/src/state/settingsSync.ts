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

/**
 * Polls the settings file once a second and reloads the store when it changed. Ticks do not wait for
 * each other; a failing tick is skipped. While this window has a change of its own on the way to the
 * file, the tick leaves the store alone: reloading then would put back what the file held before that
 * change, and the change would be lost (its save would write the reloaded values). The file is looked
 * at again once the save has landed. Returns the function that stops the poll.
 */
export function startSettingsSync(
  loadSettings: () => Promise<void>,
  hasUnsavedChanges: () => boolean = () => false,
): () => void {
  let lastSignature = "";
  let stopped = false;
  const tick = async () => {
    const saved = await invoke<unknown>("load_app_settings", {});
    if (stopped || !saved || hasUnsavedChanges()) return;
    const signature = settingsSyncSignature(saved);
    if (signature === lastSignature) return;
    lastSignature = signature;
    await loadSettings();
  };
  const timer = setInterval(() => {
    tick().catch(() => {});
  }, pollIntervalMs);
  return () => {
    stopped = true;
    clearInterval(timer);
  };
}

/** Mounted once by each window's root. */
export function useSettingsSync(): void {
  useEffect(
    () =>
      startSettingsSync(
        () => usePetStore.getState().loadSettings(),
        () => usePetStore.getState()._hasUnsavedChanges(),
      ),
    [],
  );
}
