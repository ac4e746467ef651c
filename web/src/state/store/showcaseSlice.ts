import { hasPetRecord } from "../registry";
import { round3, roundClamp } from "./numeric";
import {
  defaultLayoutId,
  defaultShowcasePetIds,
  defaultStageScalesByLayout,
  maxShowcaseFigures,
  resolveLayoutForCount,
  stageScaleForLayout,
} from "./showcaseRules";
import type { SliceCreator } from "./slice";
import type { PetState, ShowcaseSlice } from "./types";

export const showcaseScaleSettingsVersion = 7;
const rotationXRange = [-0.85, 0.85] as const;

/** The three per-figure maps, emptied whenever the layout changes. */
export const emptyPerFigureValues = () => ({
  showcaseFigureOffsets: {},
  showcaseFigureRotations: {},
  showcaseFigureScales: {},
});

/** Known ids in order, at most six; the default showcase when none is left. */
export function knownShowcaseIds(ids: readonly unknown[]): string[] {
  const known = ids
    .filter((id): id is string => typeof id === "string" && hasPetRecord(id))
    .slice(0, maxShowcaseFigures);
  return known.length > 0 ? known : [...defaultShowcasePetIds];
}

/** Wraps an angle into [-pi, pi). */
export function wrapAngle(y: number): number {
  const turn = 2 * Math.PI;
  return ((((y + Math.PI) % turn) + turn) % turn) - Math.PI;
}

export function stageScaleOf(state: PetState, layoutId: string): number {
  return stageScaleForLayout(
    layoutId,
    state.showcaseStageScalesByLayout,
    state.showcaseStageScaleRange,
  );
}

/** The list and layout fields for a new showcase list; a changed layout brings its scale and resets the maps. */
function showcaseListUpdate(state: PetState, ids: string[]): Partial<PetState> {
  const layout = resolveLayoutForCount(state.showcaseLayoutId, ids.length);
  if (layout === state.showcaseLayoutId) return { showcasePetIds: ids, showcaseLayoutId: layout };
  return {
    showcasePetIds: ids,
    showcaseLayoutId: layout,
    showcaseStageScale: stageScaleOf(state, layout),
    ...emptyPerFigureValues(),
  };
}

export const createShowcaseSlice: SliceCreator<ShowcaseSlice> = (set, get) => {
  const save = (partial: Partial<PetState> | ((state: PetState) => Partial<PetState>)) => {
    set(partial);
    get()._saveSettings();
  };
  return {
    showcasePetIds: [...defaultShowcasePetIds],
    showcaseFigureOffsets: {},
    showcaseFigureOffsetRange: [-1.35, 1.35],
    showcaseFigureRotations: {},
    showcaseFigureScales: {},
    showcaseFigureScaleRange: [0.55, 1.8],
    showcaseStageScale: defaultStageScalesByLayout[defaultLayoutId],
    showcaseStageScalesByLayout: { ...defaultStageScalesByLayout },
    showcaseStageScaleRange: [0.75, 1.8],
    showcaseScaleSettingsVersion,
    showcaseLayoutId: defaultLayoutId,

    setShowcasePetIds: (ids) => save((state) => showcaseListUpdate(state, knownShowcaseIds(ids))),
    toggleShowcasePet: (id) => {
      const state = get();
      if (!hasPetRecord(id)) return;
      const current = state.showcasePetIds;
      let ids: string[];
      if (current.includes(id)) {
        if (current.length === 1) return; // a showcase never becomes empty
        ids = current.filter((entry) => entry !== id);
      } else {
        ids = [...current, id].slice(0, maxShowcaseFigures);
      }
      save({
        ...showcaseListUpdate(state, ids),
        ...(ids.length > 1 ? { displayMode: "showcase" as const } : {}),
      });
    },
    setShowcaseFigureOffset: (id, x, z) =>
      save((state) => ({
        showcaseFigureOffsets: {
          ...state.showcaseFigureOffsets,
          [id]: {
            x: roundClamp(x, state.showcaseFigureOffsetRange),
            z: roundClamp(z, state.showcaseFigureOffsetRange),
          },
        },
      })),
    resetShowcaseFigureOffsets: () => save({ showcaseFigureOffsets: {} }),
    setShowcaseFigureRotation: (id, x, y) =>
      save((state) => ({
        showcaseFigureRotations: {
          ...state.showcaseFigureRotations,
          [id]: { x: roundClamp3(x), y: round3(wrapAngle(y)) },
        },
      })),
    setShowcaseFigureScale: (id, scale) =>
      save((state) => ({
        showcaseFigureScales: {
          ...state.showcaseFigureScales,
          [id]: roundClamp(scale, state.showcaseFigureScaleRange),
        },
      })),
    resetShowcaseFigureScales: () => save({ showcaseFigureScales: {} }),
    setShowcaseStageScale: (scale) =>
      save((state) => {
        const value = roundClamp(scale, state.showcaseStageScaleRange);
        return {
          showcaseStageScale: value,
          showcaseStageScalesByLayout: {
            ...state.showcaseStageScalesByLayout,
            [state.showcaseLayoutId]: value,
          },
          showcaseScaleSettingsVersion,
        };
      }),
    setShowcaseLayoutId: (layoutId) =>
      save((state) => {
        const layout = resolveLayoutForCount(layoutId, state.showcasePetIds.length);
        return {
          showcaseLayoutId: layout,
          showcaseStageScale: stageScaleOf(state, layout),
          showcaseScaleSettingsVersion,
          ...emptyPerFigureValues(),
        };
      }),
  };
};

/** A figure's tilt: clamped to [-0.85, 0.85], three decimals. */
export function roundClamp3(x: number): number {
  return round3(Math.min(rotationXRange[1], Math.max(rotationXRange[0], x)));
}
