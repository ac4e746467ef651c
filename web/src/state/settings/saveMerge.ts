// Both windows save their whole settings object to one file. A window whose store has not yet
// reloaded the other window's latest save (the poll reads once a second) would write that
// change's old value back with any save of its own, even one a migration makes at start: a
// click in the control panel then undid itself a moment later. So a save is a three-way merge
// between what this window last synchronised (its values and the file's, as loaded or written),
// what it holds now and what the file holds now.
//
// The merge decides by units: a key alone, or a group of keys that the store's actions change
// together and that only make sense together. Taking a group's keys from two windows would build
// a state that neither window held (one window's showcase figures with the other's layout and
// per-figure offsets, one window's track index with the other's track id).
import { isRecord } from "../store/numeric";

type Settings = Record<string, unknown>;

/** What a window last loaded from the file or wrote to it successfully, key by key. */
export interface SyncedSettings {
  /** The file's values. */
  file: Settings;
  /** This window's own values at that moment. */
  own: Settings;
}

/** Keys merged as one unit; every other key is a unit of its own. */
export const settingsGroups: readonly (readonly string[])[] = [
  // The showcase arrangement: its figures, the layout resolved for their number, the per-figure
  // values and stage scale that belong to that layout, and the theme or preset's stand and backdrop.
  [
    "showcasePetIds",
    "showcaseLayoutId",
    "showcaseFigureOffsets",
    "showcaseFigureRotations",
    "showcaseFigureScales",
    "showcaseStageScale",
    "showcaseStageScalesByLayout",
    "showcaseScaleSettingsVersion",
    "showcaseBaseId",
    "baseId",
    "showcaseBackdropId",
    "backdropId",
    "backgroundMode",
    "backgroundColor",
    "backgroundGradientFrom",
    "backgroundGradientTo",
    "themeId",
  ],
  // The display mode and the stage offsets it sets, with the version that says whether these
  // offsets have been through the migration.
  ["displayMode", "stageOffsetX", "stageOffsetY", "stageOffsetMigrationVersion"],
  // The music player's track and what it plays next.
  ["backgroundMusicTrackIndex", "backgroundMusicTrackId", "backgroundMusicPlayMode"],
  // The material and the tone: the four display fields hold the tone of the current material.
  [
    "materialStyle",
    "displayToneByMaterial",
    "displayBrightness",
    "displaySaturation",
    "displayContrast",
    "displayHighlightSoftness",
    "displayToneSettingsVersion",
  ],
  ["originalMaterialSettings", "originalMaterialSettingsVersion"],
  ["autoRotate", "autoRotatePreferenceSet"],
  // Derived copies and what they copy.
  ["singleWindowSize", "windowSize"],
  ["currentPet", "currentPetId"],
];

const groupOfKey = new Map(settingsGroups.flatMap((group) => group.map((key) => [key, group])));

/** The keys of the object split into merge units, each group whole (keys of the object only). */
function unitsOf(keys: readonly string[]): string[][] {
  const units: string[][] = [];
  const seen = new Set<string>();
  for (const key of keys) {
    if (seen.has(key)) continue;
    const unit = (groupOfKey.get(key) ?? [key]).filter((member) => keys.includes(member));
    unit.forEach((member) => seen.add(member));
    units.push(unit);
  }
  return units;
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

/** True when this window changed some key of the unit since its last synchronisation. */
const changedHere = (unit: string[], own: Settings, synced: SyncedSettings) =>
  unit.some((key) => !same(own[key], synced.own[key]));

/**
 * The object to write: this window's values, except for a unit in which the file holds values that
 * another window wrote since this window's last synchronisation and that this window has not
 * changed since then; such a unit is taken whole from the file. Answers it with the
 * synchronisation that writing it makes, to be kept only once the write has succeeded (a unit
 * taken from the file keeps its earlier base, so a later save takes it again until this window
 * reloads).
 */
export function mergeForSave(
  own: Settings,
  synced: SyncedSettings | null,
  file: unknown,
): { settings: Settings; synced: SyncedSettings } {
  const settings: Settings = { ...own };
  const next: SyncedSettings = { file: { ...own }, own: { ...own } };
  if (synced === null || !isRecord(file)) return { settings, synced: next };
  for (const unit of unitsOf(Object.keys(own))) {
    const theirs = unit.some((key) => key in file && !same(file[key], synced.file[key]));
    if (!theirs || changedHere(unit, own, synced)) continue;
    for (const key of unit) {
      if (key in file) settings[key] = file[key];
      next.file[key] = synced.file[key];
      next.own[key] = synced.own[key];
    }
  }
  return { settings, synced: next };
}

/**
 * A reload's view of the saved object: the saved values, except for the units that this window
 * changed and has not yet written (its write failed), which keep this window's values so that the
 * next save still writes them. Answers the object to load and the synchronisation that loading it
 * makes, given this window's values once loaded (a unit kept keeps its earlier base, so it stays
 * this window's change until a write succeeds).
 */
export function mergeForLoad(
  own: Settings,
  synced: SyncedSettings | null,
  saved: unknown,
): { settings: unknown; synced: (loaded: Settings) => SyncedSettings } {
  const file = isRecord(saved) ? { ...saved } : {};
  const kept =
    synced === null || !isRecord(saved)
      ? []
      : unitsOf(Object.keys(own)).filter((unit) => changedHere(unit, own, synced));
  const settings = kept.length === 0 ? saved : { ...file };
  for (const key of kept.flat()) (settings as Settings)[key] = own[key];
  return {
    settings,
    synced: (loaded) => {
      const next: SyncedSettings = { file, own: { ...loaded } };
      for (const key of kept.flat()) next.own[key] = synced?.own[key];
      return next;
    },
  };
}
