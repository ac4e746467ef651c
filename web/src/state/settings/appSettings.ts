// The settings object: the store's persisted projection, written in this key order.
import type { PetRecord } from "../registry";
import type { PetState } from "../store/types";

export const persistedSettingsKeys = [
  "language",
  "scale",
  "windowSize",
  "singleWindowSize",
  "showcaseWindowSize",
  "modelOffsetY",
  "stageOffsetX",
  "stageOffsetY",
  "stageOffsetMigrationVersion",
  "position",
  "soundEnabled",
  "backgroundMusicEnabled",
  "backgroundMusicTrackIndex",
  "backgroundMusicTrackId",
  "backgroundMusicVolume",
  "backgroundMusicPlayMode",
  "displayEffectEnabled",
  "displayEffectMode",
  "displayEffectIntensity",
  "currentPetId",
  "currentPet",
  "displayMode",
  "showcasePetIds",
  "showcaseFigureOffsets",
  "showcaseFigureRotations",
  "showcaseFigureScales",
  "showcaseStageScale",
  "showcaseStageScalesByLayout",
  "showcaseScaleSettingsVersion",
  "showcaseLayoutId",
  "baseId",
  "backdropId",
  "singleBaseId",
  "singleBackdropId",
  "showcaseBaseId",
  "showcaseBackdropId",
  "displayBaseEnabled",
  "themeId",
  "savedPresets",
  "backgroundMode",
  "backgroundColor",
  "backgroundGradientFrom",
  "backgroundGradientTo",
  "autoRotate",
  "autoRotatePreferenceSet",
  "materialStyle",
  "originalMaterialSettings",
  "originalMaterialSettingsVersion",
  "displayToneByMaterial",
  "displayBrightness",
  "displaySaturation",
  "displayContrast",
  "displayHighlightSoftness",
  "displayToneSettingsVersion",
  "viewResetNonce",
  "legacyValueUpgradesVersion",
] as const;

type StoredKey = Exclude<(typeof persistedSettingsKeys)[number], "windowSize" | "currentPetId">;

export type AppSettings = Pick<PetState, StoredKey> & {
  /** A copy of `singleWindowSize` that older readers and the loader fall back to. */
  windowSize: number;
  currentPetId: string | null;
  currentPet: PetRecord;
};

/** The store's state as the settings object, keys in their written order. */
export function toPersistedSettings(state: PetState): AppSettings {
  const derived = {
    windowSize: state.singleWindowSize,
    currentPetId: state.currentPet?.id ?? null,
  };
  const settings: Record<string, unknown> = {};
  for (const key of persistedSettingsKeys) {
    settings[key] = key in derived ? derived[key as keyof typeof derived] : state[key as StoredKey];
  }
  return settings as AppSettings;
}
