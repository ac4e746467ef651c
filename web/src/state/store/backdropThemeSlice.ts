import { catalogThemes, findTheme, type CatalogTheme } from "../registry";
import { catalogFigureToPetRecord } from "./figureRecords";
import {
  backdropFields,
  defaultBackdropId,
  defaultBackgroundColor,
  defaultBackgroundGradientFrom,
  defaultBackgroundGradientTo,
  defaultBaseId,
  defaultLayoutId,
  defaultShowcaseBaseId,
  maxSavedPresets,
  maxShowcaseFigures,
  normalizeBackdropId,
  normalizeBaseId,
  normalizeShowcaseBaseId,
  resolveLayoutForCount,
  type LayoutId,
} from "./showcaseRules";
import {
  emptyPerFigureValues,
  knownShowcaseIds,
  showcaseScaleSettingsVersion,
  stageScaleOf,
} from "./showcaseSlice";
import type { SliceCreator } from "./slice";
import type { BackdropThemeSlice, PetState, SavedPreset } from "./types";

export const randomThemeId = "custom-random";

/** A uniformly random integer from min to max inclusive. */
function randomInt(random: () => number, min: number, max: number): number {
  return min + Math.min(max - min, Math.floor(random() * (max - min + 1)));
}

function shuffled<T>(items: readonly T[], random: () => number): T[] {
  const copy = [...items];
  for (let i = copy.length - 1; i > 0; i -= 1) {
    const j = randomInt(random, 0, i);
    [copy[i], copy[j]] = [copy[j] as T, copy[i] as T];
  }
  return copy;
}

function currentPetUpdate(firstId: string | undefined): Partial<PetState> {
  const record = firstId === undefined ? null : catalogFigureToPetRecord(firstId);
  return record ? { currentPet: record } : {};
}

export const createBackdropThemeSlice: SliceCreator<BackdropThemeSlice> = (set, get, deps) => {
  const save = (partial: Partial<PetState> | ((state: PetState) => Partial<PetState>)) => {
    set(partial);
    get()._saveSettings();
  };
  return {
    backgroundMode: "transparent",
    backgroundColor: defaultBackgroundColor,
    backgroundGradientFrom: defaultBackgroundGradientFrom,
    backgroundGradientTo: defaultBackgroundGradientTo,
    baseId: defaultBaseId,
    backdropId: defaultBackdropId,
    singleBaseId: defaultBaseId,
    singleBackdropId: defaultBackdropId,
    showcaseBaseId: defaultShowcaseBaseId,
    showcaseBackdropId: defaultBackdropId,
    displayBaseEnabled: false,
    themeId: "mini-gallery",
    savedPresets: [],

    setBackgroundMode: (mode) => save({ backgroundMode: mode }),
    setBackgroundColor: (color) => save({ backgroundColor: color }),
    setBackgroundGradientFrom: (color) => save({ backgroundGradientFrom: color }),
    setBackgroundGradientTo: (color) => save({ backgroundGradientTo: color }),
    setBaseId: (id) => {
      const baseId = normalizeBaseId(id);
      save({ baseId, showcaseBaseId: baseId });
    },
    setBackdropId: (id) => {
      const backdropId = normalizeBackdropId(id);
      save({ ...backdropFields(backdropId), showcaseBackdropId: backdropId });
    },
    setSingleBaseId: (id) => save({ singleBaseId: normalizeBaseId(id) }),
    setSingleBackdropId: (id) => save({ singleBackdropId: normalizeBackdropId(id) }),
    setShowcaseBaseId: (id) => {
      const baseId = normalizeShowcaseBaseId(id);
      save({ showcaseBaseId: baseId, baseId });
    },
    setShowcaseBackdropId: (id) => {
      const backdropId = normalizeBackdropId(id);
      save({ ...backdropFields(backdropId), showcaseBackdropId: backdropId, backdropId });
    },
    setDisplayBaseEnabled: (enabled) => save({ displayBaseEnabled: enabled }),
    toggleDisplayBaseEnabled: () => get().setDisplayBaseEnabled(!get().displayBaseEnabled),

    applyTheme: (themeId) =>
      save((state) => {
        const theme = findTheme(themeId);
        const ids = theme.figureIds.slice(0, maxShowcaseFigures);
        const base = ids.length > 1 ? defaultShowcaseBaseId : theme.baseId;
        return {
          themeId: theme.id,
          displayMode: ids.length > 1 ? "showcase" : "single",
          showcasePetIds: ids,
          showcaseLayoutId: defaultLayoutId,
          showcaseStageScale: stageScaleOf(state, defaultLayoutId),
          showcaseScaleSettingsVersion,
          ...emptyPerFigureValues(),
          baseId: base,
          showcaseBaseId: base,
          showcaseBackdropId: theme.backdropId,
          ...backdropFields(theme.backdropId),
          ...currentPetUpdate(ids[0]),
        };
      }),

    savePreset: (name) =>
      save((state) => {
        const trimmed = name.trim();
        const preset: SavedPreset = {
          id: `preset-${Date.now()}`,
          name: trimmed || `预设 ${state.savedPresets.length + 1}`,
          showcasePetIds: [...state.showcasePetIds],
          showcaseLayoutId: state.showcaseLayoutId,
          showcaseBaseId: state.showcaseBaseId,
          showcaseBackdropId: state.showcaseBackdropId,
        };
        return { savedPresets: [...state.savedPresets, preset].slice(0, maxSavedPresets) };
      }),
    deletePreset: (index) =>
      save((state) => ({
        savedPresets: state.savedPresets.filter((_, position) => position !== index),
      })),
    applyPreset: (index) => {
      const preset = Number.isInteger(index) ? get().savedPresets[index] : undefined;
      if (!preset) return;
      save((state) => {
        const base = normalizeShowcaseBaseId(preset.showcaseBaseId);
        const backdrop = normalizeBackdropId(preset.showcaseBackdropId);
        const ids = knownShowcaseIds(
          Array.isArray(preset.showcasePetIds) ? preset.showcasePetIds : [],
        );
        const layout = resolveLayoutForCount(preset.showcaseLayoutId, ids.length);
        return {
          showcasePetIds: ids,
          showcaseLayoutId: layout,
          showcaseStageScale: stageScaleOf(state, layout),
          showcaseBaseId: base,
          baseId: base,
          showcaseBackdropId: backdrop,
          ...backdropFields(backdrop),
          displayMode: "showcase",
        };
      });
    },

    randomizeDisplay: () =>
      save((state) => {
        const { random } = deps;
        const candidates = catalogThemes.filter((theme) => theme.figureIds.length > 1);
        const theme: CatalogTheme =
          candidates.length > 0
            ? (candidates[randomInt(random, 0, candidates.length - 1)] as CatalogTheme)
            : (catalogThemes[0] as CatalogTheme);
        const order = shuffled(theme.figureIds, random);
        const n = Math.min(maxShowcaseFigures, order.length);
        const m = Math.min(3, n);
        const count = n <= m ? n : randomInt(random, m, n);
        const ids = order.slice(0, count);
        const layouts: LayoutId[] =
          count >= 5 ? ["hero-steps", "tiered-rows"] : ["hero-steps", "single-row", "tiered-rows"];
        const layout = layouts[randomInt(random, 0, layouts.length - 1)] as LayoutId;
        return {
          themeId: randomThemeId,
          displayMode: "showcase",
          showcasePetIds: ids,
          showcaseLayoutId: layout,
          showcaseStageScale: stageScaleOf(state, layout),
          showcaseScaleSettingsVersion,
          ...emptyPerFigureValues(),
          baseId: defaultShowcaseBaseId,
          showcaseBaseId: defaultShowcaseBaseId,
          showcaseBackdropId: theme.backdropId,
          ...backdropFields(theme.backdropId),
          ...currentPetUpdate(ids[0]),
        };
      }),
  };
};
