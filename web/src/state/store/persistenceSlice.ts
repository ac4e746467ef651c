import { useCustomFigureStore } from "../customFigures/customFigureStore";
import { toPersistedSettings } from "../settings/appSettings";
import { findLostCustomFigureId, lostCustomFigureNotice } from "../settings/migrations";
import { persistSettings, readPersistedSettings } from "../settings/persist";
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
        await persistSettings(toPersistedSettings(get()));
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
      return true;
    },
  };
};
