// The settings' way in and out of this window's store, and the load at boot.
import { usePetStore } from "./store/usePetStore";

export {
  toPersistedSettings,
  persistedSettingsKeys,
  type AppSettings,
} from "./settings/appSettings";
export {
  persistSettings,
  readLocalSettingsCopy,
  readPersistedSettings,
  readSettingsFile,
  settingsStorageKey,
} from "./settings/persist";
export { sanitizeSettings, type SettingsRanges } from "./settings/sanitizeSettings";
export { legacyValueUpgradesVersion, upgradedStageOffsetY } from "./settings/legacyValues";
export {
  findLostCustomFigureId,
  stageOffsetMigrationTarget,
  type StageOffsets,
} from "./settings/migrations";

/**
 * Loads the saved settings once. The boot calls it after the custom-figure list has settled, because the
 * loader looks figures up in the registry and would otherwise drop the custom ones.
 */
export async function hydrateSettingsAtBoot(): Promise<void> {
  await usePetStore.getState().loadSettings();
}
