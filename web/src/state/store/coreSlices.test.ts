// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { persistedSettingsKeys } from "../settings/appSettings";
import { settingsStorageKey } from "../settings/persist";
import { installFakeHost, type FakeHost } from "../testing/fakeHost";
import { catalogFigureToPetRecord, defaultPetRecord } from "./figureRecords";
import { createPetStore, type PetStore } from "./usePetStore";

let host: FakeHost;
let store: PetStore;

beforeEach(() => {
  vi.useFakeTimers();
  host = installFakeHost();
  localStorage.clear();
  store = createPetStore();
});

afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe("numeric setters", () => {
  it.each([
    ["setSingleWindowSize", [2.345], "singleWindowSize", 2],
    ["setSingleWindowSize", [0.444], "singleWindowSize", 0.5],
    ["setShowcaseWindowSize", [1.234], "showcaseWindowSize", 1.23],
    ["setScale", [0.5], "scale", 0.3],
    ["setModelOffsetY", [-0.005], "modelOffsetY", 0], // halves go towards positive infinity
    ["setBackgroundMusicVolume", [0.555], "backgroundMusicVolume", 0.56],
    ["setBackgroundMusicTrackIndex", [-1], "backgroundMusicTrackIndex", 0],
    ["setBackgroundMusicTrackIndex", [2.5], "backgroundMusicTrackIndex", 0],
    ["setBackgroundMusicTrackIndex", [7], "backgroundMusicTrackIndex", 7],
    ["setDisplayHighlightSoftness", [1.5], "displayHighlightSoftness", 1],
    ["setShowcaseStageScale", [0.5], "showcaseStageScale", 0.75],
  ] as const)("%s(%j) stores %s = %j", (action, args, field, expected) => {
    (store.getState()[action] as (...values: number[]) => void)(...args);
    expect(store.getState()[field]).toBe(expected);
  });

  it("clamps and rounds both stage offsets together", () => {
    store.getState().setStageOffset(2, -0.125);
    expect(store.getState()).toMatchObject({ stageOffsetX: 1.2, stageOffsetY: -0.12 });
  });

  it("keeps the other field of the original-material settings", () => {
    store.getState().setOriginalMaterialIor(3);
    store.getState().setOriginalMaterialEnvIntensity(-1);
    expect(store.getState().originalMaterialSettings).toEqual({ envIntensity: 0, ior: 2.33 });
    store.getState().resetOriginalMaterialSettings();
    expect(store.getState().originalMaterialSettings).toEqual({ envIntensity: 1.6, ior: 1.3 });
  });

  it("reads a slider's bounds from the state", () => {
    store.setState({ windowSizeRange: [0.8, 1.5] });
    store.getState().setSingleWindowSize(3);
    expect(store.getState().singleWindowSize).toBe(1.5);
  });
});

describe("tone by material", () => {
  it("keeps each material's tone and restores it on switching", () => {
    const { setMaterialStyle, setDisplayContrast, setDisplayBrightness } = store.getState();
    setMaterialStyle("original");
    setDisplayContrast(2);
    expect(store.getState().displayContrast).toBe(1.3);
    expect(store.getState().displayToneByMaterial.original).toEqual({
      brightness: 1.21,
      saturation: 1.32,
      contrast: 1.3,
      highlightSoftness: 0.76,
    });
    expect(store.getState().displayToneByMaterial.soft_matte.contrast).toBe(1.17);

    setMaterialStyle("soft_matte");
    setDisplayBrightness(0.8);
    expect(store.getState()).toMatchObject({ displayContrast: 1.17, displayBrightness: 0.8 });
    setMaterialStyle("original");
    expect(store.getState()).toMatchObject({ displayContrast: 1.3, displayBrightness: 1.21 });

    store.getState().resetDisplayTone();
    expect(store.getState().displayToneByMaterial.original.contrast).toBe(1.17);
    expect(store.getState().displayToneByMaterial.soft_matte.brightness).toBe(0.8);
  });
});

describe("interaction", () => {
  it("starts one reset timer for two clicks, and a cancelled reset never fires", () => {
    const { interact, setInteracting } = store.getState();
    interact();
    const timer = store.getState()._safetyTimer;
    vi.advanceTimersByTime(500);
    interact();
    expect(store.getState()._safetyTimer).toBe(timer);
    expect(vi.getTimerCount()).toBe(1);

    vi.advanceTimersByTime(500);
    setInteracting(false);
    expect(store.getState()).toMatchObject({ isInteracting: false, _safetyTimer: null });
    setInteracting(true);
    vi.advanceTimersByTime(10_000);
    expect(store.getState().isInteracting).toBe(true);
  });

  it("ends a reaction after 5 s when nothing reports its end", () => {
    store.getState().interact();
    vi.advanceTimersByTime(4999);
    expect(store.getState().isInteracting).toBe(true);
    vi.advanceTimersByTime(1);
    expect(store.getState()).toMatchObject({ isInteracting: false, _safetyTimer: null });
  });
});

describe("view and mode", () => {
  const perFigure = {
    showcaseFigureOffsets: { "zibbo-01": { x: 0.5, z: 0 } },
    showcaseFigureRotations: { "zibbo-01": { x: 0, y: 1 } },
    showcaseFigureScales: { "zibbo-01": 1.5 },
  };

  it("resets the view in single mode without touching the showcase layout", () => {
    vi.setSystemTime(1_700_000_000_000);
    store.setState({
      ...perFigure,
      showcaseLayoutId: "single-row",
      showcaseStageScale: 1.3,
      stageOffsetX: 0.4,
    });
    store.getState().resetView();
    expect(store.getState()).toMatchObject({
      stageOffsetX: 0,
      stageOffsetY: 0.12,
      showcaseFigureOffsets: {},
      showcaseFigureRotations: {},
      showcaseFigureScales: {},
      showcaseLayoutId: "single-row",
      showcaseStageScale: 1.3,
      viewResetNonce: 1_700_000_000_000,
    });
  });

  it("resets a showcase to hero-steps at its default stage scale", () => {
    store.setState({
      ...perFigure,
      displayMode: "showcase",
      showcaseLayoutId: "tiered-rows",
      showcaseStageScalesByLayout: { "hero-steps": 1.5, "single-row": 1, "tiered-rows": 1.2 },
    });
    store.getState().resetView();
    expect(store.getState()).toMatchObject({
      stageOffsetY: 0.04,
      showcaseFigureScales: {},
      showcaseLayoutId: "hero-steps",
      showcaseStageScale: 1.04,
      showcaseStageScalesByLayout: { "hero-steps": 1.04, "single-row": 1, "tiered-rows": 1.2 },
    });
  });

  it("moves the stage to the mode's default offsets", () => {
    store.getState().setDisplayMode("showcase");
    expect(store.getState()).toMatchObject({
      displayMode: "showcase",
      stageOffsetX: 0,
      stageOffsetY: 0.04,
    });
    store.getState().setDisplayMode("single");
    expect(store.getState().stageOffsetY).toBe(0.12);
  });

  it("marks a figure change and a retry for the display window to reload", () => {
    vi.setSystemTime(5000);
    const kestu = catalogFigureToPetRecord("kestu1");
    if (!kestu) throw new Error("catalogue lacks kestu1");
    store.getState().setCurrentPet(kestu);
    expect(store.getState()).toMatchObject({ currentPet: kestu, modelLoadNonce: 5000 });
    vi.setSystemTime(6000);
    store.getState().retryModelLoad();
    expect(store.getState().modelLoadNonce).toBe(6000);
  });

  it("switches auto-rotation as the user's own choice", () => {
    store.getState().toggleAutoRotate();
    expect(store.getState()).toMatchObject({ autoRotate: false, autoRotatePreferenceSet: true });
  });
});

describe("saving", () => {
  it("collapses a burst of changes into one save 500 ms after the last, with the final values", async () => {
    for (let i = 1; i <= 10; i += 1) {
      if (i > 1) await vi.advanceTimersByTimeAsync(40);
      store.getState().setSingleWindowSize(1 + i / 10);
    }
    await vi.advanceTimersByTimeAsync(499);
    expect(host.callsOf("save_app_settings")).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(host.callsOf("save_app_settings")).toHaveLength(1);
    expect(host.savedSettings()).toMatchObject({ singleWindowSize: 2, windowSize: 2 });
  });

  it("writes the 55 keys in order to local storage and the file at once", async () => {
    store.getState().setLanguage("zh");
    await store.getState()._saveSettingsNow();
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.callsOf("save_app_settings")).toHaveLength(1);
    const stored = JSON.parse(localStorage.getItem(settingsStorageKey) ?? "{}") as Record<
      string,
      unknown
    >;
    expect(Object.keys(stored)).toEqual([...persistedSettingsKeys]);
    expect(stored).toMatchObject({ language: "zh", currentPetId: "zibbo-02", windowSize: 1.1 });
    expect(stored.currentPet).toEqual(JSON.parse(JSON.stringify(defaultPetRecord)));
    expect(host.callsOf("save_app_settings")[0]?.args.settings).toEqual(stored);
  });

  it("changes nothing persisted and saves nothing when the settings panel is toggled", async () => {
    store.getState().toggleSettings();
    expect(store.getState().settingsOpen).toBe(true);
    await vi.advanceTimersByTimeAsync(2000);
    expect(host.callsOf("save_app_settings")).toHaveLength(0);
  });

  it("swallows a failing file write and a full local storage", async () => {
    const setItem = vi.spyOn(Storage.prototype, "setItem").mockImplementation(() => {
      throw new DOMException("full", "QuotaExceededError");
    });
    host.settingsError = "unused";
    removeFakeBridge(); // every command now rejects
    await expect(store.getState()._saveSettingsNow()).resolves.toBeUndefined();
    setItem.mockRestore();
  });
});
