import { legacyValueUpgradesVersion } from "../settings/legacyValues";
import { defaultPetRecord } from "./figureRecords";
import { roundClamp } from "./numeric";
import { defaultLayoutId, defaultStageScaleFor } from "./showcaseRules";
import type { SliceCreator } from "./slice";
import type { CoreSlice, DisplayMode } from "./types";

const interactionResetMs = 5000;

export const defaultStageOffsets: Readonly<
  Record<DisplayMode, { stageOffsetX: number; stageOffsetY: number }>
> = {
  single: { stageOffsetX: 0, stageOffsetY: 0.12 },
  showcase: { stageOffsetX: 0, stageOffsetY: 0.04 },
};

export function stageOffsetsFor(mode: string) {
  return mode === "showcase" ? defaultStageOffsets.showcase : defaultStageOffsets.single;
}

export const defaultScale = 0.17;

export const createCoreSlice: SliceCreator<CoreSlice> = (set, get) => ({
  language: "en",
  currentPet: defaultPetRecord,
  scale: defaultScale,
  scaleRange: [0.1, 0.3],
  singleWindowSize: 1.1,
  showcaseWindowSize: 1.2,
  windowSizeRange: [0.5, 2],
  modelOffsetY: 0,
  modelOffsetYRange: [-1, 1],
  ...defaultStageOffsets.single,
  stageOffsetRange: [-1.2, 1.2],
  stageOffsetMigrationVersion: 1,
  legacyValueUpgradesVersion,
  position: "bottom-right",
  settingsOpen: false,
  isInteracting: false,
  _safetyTimer: null,
  viewResetNonce: 0,
  modelLoadNonce: 0,
  displayMode: "single",

  setLanguage: (language) => {
    set({ language });
    get()._saveSettings();
  },
  setCurrentPet: (pet) => {
    set({ currentPet: pet, modelLoadNonce: Date.now() });
    get()._saveSettings();
  },
  setScale: (scale) => {
    set((state) => ({ scale: roundClamp(scale, state.scaleRange) }));
    get()._saveSettings();
  },
  setSingleWindowSize: (size) => {
    set((state) => ({ singleWindowSize: roundClamp(size, state.windowSizeRange) }));
    get()._saveSettings();
  },
  setShowcaseWindowSize: (size) => {
    set((state) => ({ showcaseWindowSize: roundClamp(size, state.windowSizeRange) }));
    get()._saveSettings();
  },
  setModelOffsetY: (offset) => {
    set((state) => ({ modelOffsetY: roundClamp(offset, state.modelOffsetYRange) }));
    get()._saveSettings();
  },
  setStageOffset: (x, y) => {
    set((state) => ({
      stageOffsetX: roundClamp(x, state.stageOffsetRange),
      stageOffsetY: roundClamp(y, state.stageOffsetRange),
    }));
    get()._saveSettings();
  },
  completeStageOffsetMigration: () => {
    set({ stageOffsetMigrationVersion: 1 });
    get()._saveSettings();
  },
  setPosition: (position) => {
    set({ position });
    get()._saveSettings();
  },
  toggleSettings: () => set((state) => ({ settingsOpen: !state.settingsOpen })),

  setInteracting: (interacting) => {
    const pending = get()._safetyTimer;
    if (!interacting && pending !== null) {
      clearTimeout(pending);
      set({ isInteracting: false, _safetyTimer: null });
    } else {
      set({ isInteracting: interacting });
    }
  },
  interact: () => {
    const state = get();
    if (state.isInteracting) return;
    if (state._safetyTimer !== null) clearTimeout(state._safetyTimer);
    // A reaction that never reports its end must not keep the figure busy for good.
    const timer = setTimeout(
      () => set({ isInteracting: false, _safetyTimer: null }),
      interactionResetMs,
    );
    set({ isInteracting: true, _safetyTimer: timer });
  },
  resetView: () => {
    const state = get();
    const showcase =
      state.displayMode === "showcase"
        ? {
            showcaseLayoutId: defaultLayoutId,
            showcaseStageScale: defaultStageScaleFor(defaultLayoutId),
            showcaseStageScalesByLayout: {
              ...state.showcaseStageScalesByLayout,
              [defaultLayoutId]: defaultStageScaleFor(defaultLayoutId),
            },
          }
        : {};
    set({
      ...stageOffsetsFor(state.displayMode),
      showcaseFigureOffsets: {},
      showcaseFigureRotations: {},
      showcaseFigureScales: {},
      ...showcase,
      viewResetNonce: Date.now(),
    });
    get()._saveSettings();
  },
  retryModelLoad: () => set({ modelLoadNonce: Date.now() }),
  setDisplayMode: (mode) => {
    set({ displayMode: mode, ...stageOffsetsFor(mode) });
    get()._saveSettings();
  },
});
