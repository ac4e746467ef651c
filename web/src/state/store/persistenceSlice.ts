import { useCustomFigureStore } from "../customFigures/customFigureStore";
import { toPersistedSettings } from "../settings/appSettings";
import { findLostCustomFigureId, lostCustomFigureNotice } from "../settings/migrations";
import { persistSettings, readPersistedSettings, readSettingsFile } from "../settings/persist";
import { withSettingsLock } from "../settings/saveLock";
import { mergeForLoad, mergeForSave, type SyncedSettings } from "../settings/saveMerge";
import { sanitizeSettings } from "../settings/sanitizeSettings";
import { settingsLoadPending, whenSettingsLoaded } from "../settingsLoaded";
import { isRecord } from "./numeric";
import type { SliceCreator } from "./slice";
import type { PersistenceSlice } from "./types";

/** A burst of changes (a dragged slider, a wheel gesture) becomes one write this long after the last one. */
export const saveDebounceMs = 500;

export const createPersistenceSlice: SliceCreator<PersistenceSlice> = (set, get) => {
  let saveTimer: ReturnType<typeof setTimeout> | null = null;
  let savesInFlight = 0;
  // Counts this window's changes, so that a reload can tell whether one came while it was reading.
  let localChanges = 0;
  // What this window last loaded from the settings file or wrote to it successfully (see
  // mergeForSave). A failed write leaves it as it was, so the next save writes the change again.
  let synced: SyncedSettings | null = null;
  const ownSettings = () => toPersistedSettings(get()) as Record<string, unknown>;
  // The store's settings as it was made (its defaults). A window that has neither read nor written
  // the file yet (there was none at its start, and the other window has written one since) saves
  // against these: what it changed since then, and the file's values for everything else. Writing
  // its whole object instead would put its defaults over the other window's choices.
  let starting: SyncedSettings | null = null;
  const cancelPendingSave = () => {
    if (saveTimer !== null) clearTimeout(saveTimer);
    saveTimer = null;
  };
  return {
    _saveSettings: () => {
      localChanges++;
      cancelPendingSave();
      saveTimer = setTimeout(() => {
        saveTimer = null;
        void get()._saveSettingsNow();
      }, saveDebounceMs);
    },
    _saveSettingsNow: async () => {
      cancelPendingSave();
      savesInFlight++;
      try {
        // A change made before the boot has read the file (a slow start) is saved only once it
        // has: with nothing synchronised yet, the save would write this window's defaults over
        // every setting in the file, the other window's latest choices among them.
        if (settingsLoadPending()) await whenSettingsLoaded();
        await withSettingsLock(async () => {
          const merge = mergeForSave(ownSettings(), synced ?? starting, await readSettingsFile());
          if (await persistSettings(merge.settings)) synced = merge.synced;
        });
      } finally {
        savesInFlight--;
      }
    },
    _hasUnsavedChanges: () => saveTimer !== null || savesInFlight > 0,
    _localChangeCount: () => localChanges,
    _rememberStartingSettings: () => {
      const settings = ownSettings();
      starting = { file: settings, own: settings };
    },
    loadSettings: async (mayMerge) => {
      const saved = await readPersistedSettings();
      if (saved === null || (mayMerge && !mayMerge())) return false;
      if (findLostCustomFigureId(saved) !== undefined) {
        const language = isRecord(saved) ? saved.language : undefined;
        useCustomFigureStore.getState().setNotice(lostCustomFigureNotice(language));
      }
      const merge = mergeForLoad(ownSettings(), synced, saved);
      set(sanitizeSettings(merge.settings, get()));
      synced = merge.synced(ownSettings());
      return true;
    },
  };
};
