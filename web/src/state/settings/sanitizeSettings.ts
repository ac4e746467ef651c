// The settings loader: turns a saved settings object, which is never trusted, into the store fields to set.
import { findPetRecord, hasPetRecord, type PetRecord } from "../registry";
import { defaultScale } from "../store/coreSlice";
import { catalogFigureToPetRecord, defaultPetRecord } from "../store/figureRecords";
import {
  displayToneFields,
  displayToneSettingsVersion,
  envIntensityRange,
  iorRange,
  originalMaterialDefaults,
  originalMaterialSettingsVersion,
  toneDefaults,
  toneRanges,
} from "../store/materialToneSlice";
import { isNumber, isRecord, round3, roundClamp, clamp, type Range } from "../store/numeric";
import {
  backdropFields,
  defaultBackdropId,
  defaultBaseId,
  defaultShowcasePetIds,
  defaultStageScalesByLayout,
  isCatalogBackdropId,
  isCatalogBaseId,
  layoutIds,
  maxSavedPresets,
  maxShowcaseFigures,
  normalizeShowcaseBaseId,
  resolveLayoutForCount,
} from "../store/showcaseRules";
import { showcaseScaleSettingsVersion } from "../store/showcaseSlice";
import {
  isEarlierDefaultMusic,
  isEarlierDefaultShowcase,
  legacyValueUpgradesVersion,
  needsLegacyValueUpgrades,
  upgradedStageOffsetY,
} from "./legacyValues";
import type {
  FigureOffset,
  FigureRotation,
  MaterialStyle,
  PetState,
  SavedPreset,
  ToneRecord,
} from "../store/types";

export type SettingsRanges = Pick<
  PetState,
  | "windowSizeRange"
  | "stageOffsetRange"
  | "showcaseFigureOffsetRange"
  | "showcaseFigureScaleRange"
  | "showcaseStageScaleRange"
>;

const positions = ["bottom-right", "bottom-left", "top-right", "top-left", "center"];
const playModes = ["repeat-one", "sequential", "shuffle"];
const effectModes = [
  "auto",
  "stardust",
  "soft-halo",
  "floating-motes",
  "moon-trail",
  "display-glow",
];
const effectIntensities = ["subtle", "standard", "prominent"];
const rotationXRange: Range = [-0.85, 0.85];

function oneOf<T extends string>(value: unknown, allowed: readonly string[]): T | undefined {
  return typeof value === "string" && allowed.includes(value) ? (value as T) : undefined;
}

function isBoolean(value: unknown): value is boolean {
  return typeof value === "boolean";
}

/** Assigns only the fields that have a value, so that the others keep what the store holds. */
function assignDefined(target: Partial<PetState>, fields: Partial<PetState>): void {
  for (const [key, value] of Object.entries(fields)) {
    if (value !== undefined) Object.assign(target, { [key]: value });
  }
}

function savedCurrentPet(saved: Record<string, unknown>): PetRecord {
  const pet = saved.currentPet;
  if (!isRecord(pet) || typeof pet.id !== "string") return defaultPetRecord;
  return findPetRecord(pet.id) ?? catalogFigureToPetRecord(pet.id) ?? defaultPetRecord;
}

function savedShowcaseIds(value: unknown, upgrade: boolean): string[] | undefined {
  if (!Array.isArray(value)) return undefined;
  const known = value
    .filter((id): id is string => typeof id === "string" && hasPetRecord(id))
    .slice(0, maxShowcaseFigures);
  return known.length === 0 || (upgrade && isEarlierDefaultShowcase(known))
    ? [...defaultShowcasePetIds]
    : known;
}

function savedOffsets(value: unknown, range: Range): Record<string, FigureOffset> | undefined {
  if (!isRecord(value)) return undefined;
  const offsets: Record<string, FigureOffset> = {};
  for (const [id, offset] of Object.entries(value)) {
    if (!hasPetRecord(id) || !isRecord(offset) || !isNumber(offset.x) || !isNumber(offset.z))
      continue;
    offsets[id] = { x: roundClamp(offset.x, range), z: roundClamp(offset.z, range) };
  }
  return offsets;
}

function savedRotations(value: unknown): Record<string, FigureRotation> | undefined {
  if (!isRecord(value)) return undefined;
  const rotations: Record<string, FigureRotation> = {};
  for (const [id, rotation] of Object.entries(value)) {
    if (!hasPetRecord(id)) continue;
    if (isNumber(rotation)) {
      // Earlier versions kept only the turn about the vertical axis.
      rotations[id] = { x: 0, y: round3(rotation) };
    } else if (isRecord(rotation) && isNumber(rotation.x) && isNumber(rotation.y)) {
      rotations[id] = { x: round3(clamp(rotation.x, rotationXRange)), y: round3(rotation.y) };
    }
  }
  return rotations;
}

function savedScales(value: unknown, range: Range): Record<string, number> | undefined {
  if (!isRecord(value)) return undefined;
  const scales: Record<string, number> = {};
  for (const [id, scale] of Object.entries(value)) {
    if (hasPetRecord(id) && isNumber(scale)) scales[id] = roundClamp(scale, range);
  }
  return scales;
}

function savedStageScales(saved: Record<string, unknown>, layout: string, range: Range) {
  const scalesByLayout: Record<string, number> = { ...defaultStageScalesByLayout };
  const savedMap = saved.showcaseStageScalesByLayout;
  if (isRecord(savedMap)) {
    for (const id of layoutIds) {
      const value = savedMap[id];
      if (isNumber(value)) scalesByLayout[id] = roundClamp(value, range);
    }
  }
  // The single stage scale counts only as this version writes it.
  if (
    saved.showcaseScaleSettingsVersion === showcaseScaleSettingsVersion &&
    isNumber(saved.showcaseStageScale)
  ) {
    scalesByLayout[layout] = roundClamp(saved.showcaseStageScale, range);
  }
  return {
    showcaseStageScale: scalesByLayout[layout] as number,
    showcaseStageScalesByLayout: scalesByLayout,
    showcaseScaleSettingsVersion,
  };
}

function savedPresetList(value: unknown): SavedPreset[] | undefined {
  if (!Array.isArray(value)) return undefined;
  return value
    .filter(
      (preset): preset is SavedPreset =>
        isRecord(preset) &&
        typeof preset.id === "string" &&
        typeof preset.name === "string" &&
        Array.isArray(preset.showcasePetIds),
    )
    .slice(0, maxSavedPresets);
}

function savedOriginalMaterial(saved: Record<string, unknown>) {
  const record = saved.originalMaterialSettings;
  const settings =
    saved.originalMaterialSettingsVersion === originalMaterialSettingsVersion && isRecord(record)
      ? {
          envIntensity: isNumber(record.envIntensity)
            ? roundClamp(record.envIntensity, envIntensityRange)
            : originalMaterialDefaults.envIntensity,
          ior: isNumber(record.ior)
            ? roundClamp(record.ior, iorRange)
            : originalMaterialDefaults.ior,
        }
      : { ...originalMaterialDefaults };
  return { originalMaterialSettings: settings, originalMaterialSettingsVersion };
}

function savedTone(value: unknown): ToneRecord {
  const tone = { ...toneDefaults };
  if (!isRecord(value)) return tone;
  for (const field of Object.keys(toneRanges) as (keyof ToneRecord)[]) {
    const saved = value[field];
    if (isNumber(saved)) tone[field] = roundClamp(saved, toneRanges[field]);
  }
  return tone;
}

function savedTones(saved: Record<string, unknown>, materialStyle: MaterialStyle) {
  let byMaterial: Record<MaterialStyle, ToneRecord> = {
    original: { ...toneDefaults },
    soft_matte: { ...toneDefaults },
  };
  // Tones saved under another version were tuned for other defaults and are dropped.
  if (
    saved.displayToneSettingsVersion === displayToneSettingsVersion &&
    isRecord(saved.displayToneByMaterial)
  ) {
    byMaterial = {
      original: savedTone(saved.displayToneByMaterial.original),
      soft_matte: savedTone(saved.displayToneByMaterial.soft_matte),
    };
  }
  return {
    displayToneByMaterial: byMaterial,
    ...displayToneFields(byMaterial[materialStyle]),
    displayToneSettingsVersion,
  };
}

/**
 * The store fields to set from a saved settings object. A field the result leaves out keeps its
 * current value; nothing in the saved object can make this fail.
 */
export function sanitizeSettings(saved: unknown, ranges: SettingsRanges): Partial<PetState> {
  if (!isRecord(saved)) return {};
  const result: Partial<PetState> = { legacyValueUpgradesVersion };
  // The defaults of earlier versions are upgraded only in a file that has not been through this
  // loader yet: the same values chosen later are the user's own.
  const upgrade = needsLegacyValueUpgrades(saved);
  const windowSize = (value: unknown) =>
    isNumber(value)
      ? roundClamp(value, ranges.windowSizeRange)
      : isNumber(saved.windowSize)
        ? roundClamp(saved.windowSize, ranges.windowSizeRange)
        : undefined;
  const stageOffset = (value: unknown) =>
    isNumber(value) ? roundClamp(value, ranges.stageOffsetRange) : undefined;

  // 1-4: language, scale, window sizes, model offset.
  assignDefined(result, {
    language: oneOf(saved.language, ["zh", "en"]),
    scale: defaultScale,
    singleWindowSize: windowSize(saved.singleWindowSize),
    showcaseWindowSize: windowSize(saved.showcaseWindowSize),
    modelOffsetY: 0,
  });

  // 5-6: stage offsets and their migration version.
  const stageOffsetY = stageOffset(saved.stageOffsetY);
  assignDefined(result, {
    stageOffsetX: stageOffset(saved.stageOffsetX),
    stageOffsetY:
      upgrade && stageOffsetY !== undefined ? upgradedStageOffsetY(stageOffsetY) : stageOffsetY,
    stageOffsetMigrationVersion: isNumber(saved.stageOffsetMigrationVersion)
      ? saved.stageOffsetMigrationVersion
      : 0,
  });

  // 7-10: position, sounds, music and effects.
  const earlierMusic = upgrade && isEarlierDefaultMusic(saved);
  assignDefined(result, {
    position: oneOf(saved.position, positions),
    soundEnabled: isBoolean(saved.soundEnabled) ? saved.soundEnabled : undefined,
    backgroundMusicEnabled: isBoolean(saved.backgroundMusicEnabled)
      ? saved.backgroundMusicEnabled
      : undefined,
    backgroundMusicTrackIndex:
      isNumber(saved.backgroundMusicTrackIndex) &&
      Number.isInteger(saved.backgroundMusicTrackIndex) &&
      saved.backgroundMusicTrackIndex >= 0
        ? saved.backgroundMusicTrackIndex
        : undefined,
    backgroundMusicTrackId:
      typeof saved.backgroundMusicTrackId === "string" ? saved.backgroundMusicTrackId : undefined,
    backgroundMusicVolume: earlierMusic
      ? 1
      : isNumber(saved.backgroundMusicVolume)
        ? roundClamp(saved.backgroundMusicVolume, [0, 1])
        : undefined,
    backgroundMusicPlayMode: earlierMusic
      ? "repeat-one"
      : oneOf(saved.backgroundMusicPlayMode, playModes),
    displayEffectEnabled: isBoolean(saved.displayEffectEnabled)
      ? saved.displayEffectEnabled
      : undefined,
    displayEffectMode: oneOf(saved.displayEffectMode, effectModes),
    displayEffectIntensity: oneOf(saved.displayEffectIntensity, effectIntensities),
  });

  // 11-12: the current figure always comes fresh from the registry or the catalogue.
  const displayMode = oneOf<"single" | "showcase">(saved.displayMode, ["single", "showcase"]);
  assignDefined(result, { currentPet: savedCurrentPet(saved), displayMode });

  // 13-18: the showcase.
  const showcasePetIds = savedShowcaseIds(saved.showcasePetIds, upgrade);
  const layout = resolveLayoutForCount(
    saved.showcaseLayoutId,
    showcasePetIds?.length ?? maxShowcaseFigures,
  );
  assignDefined(result, {
    showcasePetIds,
    showcaseFigureOffsets: savedOffsets(
      saved.showcaseFigureOffsets,
      ranges.showcaseFigureOffsetRange,
    ),
    showcaseFigureRotations: savedRotations(saved.showcaseFigureRotations),
    showcaseFigureScales: savedScales(saved.showcaseFigureScales, ranges.showcaseFigureScaleRange),
    showcaseLayoutId: layout,
    ...savedStageScales(saved, layout, ranges.showcaseStageScaleRange),
  });

  // 19-20: bases, backdrops, theme.
  const baseId = typeof saved.baseId === "string" ? saved.baseId : undefined;
  const backdropId = typeof saved.backdropId === "string" ? saved.backdropId : undefined;
  const backdropOf = (value: unknown) =>
    isCatalogBackdropId(value)
      ? value
      : isCatalogBackdropId(backdropId)
        ? backdropId
        : defaultBackdropId;
  const singleBackdropId = backdropOf(saved.singleBackdropId);
  const showcaseBackdropId = backdropOf(saved.showcaseBackdropId);
  assignDefined(result, {
    singleBaseId: isCatalogBaseId(saved.singleBaseId)
      ? saved.singleBaseId
      : isCatalogBaseId(baseId)
        ? baseId
        : defaultBaseId,
    showcaseBaseId: normalizeShowcaseBaseId(saved.showcaseBaseId, normalizeShowcaseBaseId(baseId)),
    singleBackdropId,
    showcaseBackdropId,
    baseId: isCatalogBaseId(baseId) ? baseId : undefined,
    displayBaseEnabled: isBoolean(saved.displayBaseEnabled) ? saved.displayBaseEnabled : undefined,
    themeId: typeof saved.themeId === "string" ? saved.themeId : undefined,
  });

  // 21-22: presets. The saved background fields are never used: the backdrop of the mode sets them below.
  assignDefined(result, { savedPresets: savedPresetList(saved.savedPresets) });

  // 23: auto-rotation that the user never switched follows the present default.
  const rotationChosen = saved.autoRotatePreferenceSet === true && isBoolean(saved.autoRotate);
  assignDefined(result, {
    autoRotate: rotationChosen ? (saved.autoRotate as boolean) : true,
    autoRotatePreferenceSet: rotationChosen,
  });

  // 24-27: material, tone, view reset.
  const materialStyle =
    oneOf<MaterialStyle>(saved.materialStyle, ["original", "soft_matte"]) ?? "soft_matte";
  assignDefined(result, {
    materialStyle,
    ...savedOriginalMaterial(saved),
    ...savedTones(saved, materialStyle),
    viewResetNonce: isNumber(saved.viewResetNonce) ? saved.viewResetNonce : undefined,
  });

  // 28: the background follows the backdrop of the loaded mode.
  assignDefined(
    result,
    backdropFields(displayMode === "showcase" ? showcaseBackdropId : singleBackdropId),
  );

  return result;
}
