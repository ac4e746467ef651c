import { useCustomFigureStore } from "../customFigures/customFigureStore";
import { toPersistedSettings } from "../settings/appSettings";
import { findLostCustomFigureId, lostCustomFigureNotice } from "../settings/migrations";
import { persistSettings, readPersistedSettings, readSettingsFile } from "../settings/persist";
import { mergeForSave, type SyncedSettings } from "../settings/saveMerge";
import { sanitizeSettings } from "../settings/sanitizeSettings";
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
  // What this window last loaded from the settings file or wrote to it (see mergeForSave).
  let synced: SyncedSettings | null = null;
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
        const own = toPersistedSettings(get()) as Record<string, unknown>;
        const merge = mergeForSave(own, synced, await readSettingsFile());
        synced = merge.synced;
        await persistSettings(merge.settings);
      } finally {
        savesInFlight--;
      }
    },
    _hasUnsavedChanges: () => saveTimer !== null || savesInFlight > 0,
    _localChangeCount: () => localChanges,
    loadSettings: async (mayMerge) => {
      const saved = await readPersistedSettings();
      if (saved === null || (mayMerge && !mayMerge())) return false;
      if (findLostCustomFigureId(saved) !== undefined) {
        const language = isRecord(saved) ? saved.language : undefined;
        useCustomFigureStore.getState().setNotice(lostCustomFigureNotice(language));
      }
      set(sanitizeSettings(saved, get()));
      synced = {
        file: isRecord(saved) ? { ...saved } : {},
        own: toPersistedSettings(get()) as Record<string, unknown>,
      };
      return true;
    },
  };
};
