import { afterEach, describe, expect, it } from "vitest";
import { setCustomPetRecords } from "../registry";
import { catalogFigureToPetRecord, defaultPetRecord } from "../store/figureRecords";
import { createPetStore } from "../store/usePetStore";
import { customFigure } from "../testing/fakeHost";
import { findLostCustomFigureId, stageOffsetMigrationTarget } from "./migrations";
import { sanitizeSettings } from "./sanitizeSettings";

const ranges = createPetStore().getState();
const load = (saved: unknown) => sanitizeSettings(saved, ranges);
const zibbo = ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"];
const tone = (
  brightness: number,
  saturation: number,
  contrast: number,
  highlightSoftness: number,
) => ({
  brightness,
  saturation,
  contrast,
  highlightSoftness,
});
const defaultTone = tone(1.21, 1.32, 1.17, 0.76);
const user = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";

afterEach(() => setCustomPetRecords([]));

describe("sanitizeSettings", () => {
  it.each([null, 3, "text", [1, 2]])("loads nothing from %j", (saved) => {
    expect(load(saved)).toEqual({});
  });

  it("always sets the fields that have no saved choice of their own", () => {
    expect(load({})).toEqual({
      legacyValueUpgradesVersion: 1,
      scale: 0.17,
      modelOffsetY: 0,
      stageOffsetMigrationVersion: 0,
      currentPet: defaultPetRecord,
      showcaseLayoutId: "hero-steps",
      showcaseStageScale: 1.04,
      showcaseStageScalesByLayout: { "hero-steps": 1.04, "single-row": 1, "tiered-rows": 1.04 },
      showcaseScaleSettingsVersion: 7,
      singleBaseId: "classic-round",
      showcaseBaseId: "mixed-rounds",
      singleBackdropId: "transparent",
      showcaseBackdropId: "transparent",
      autoRotate: true,
      autoRotatePreferenceSet: false,
      materialStyle: "soft_matte",
      originalMaterialSettings: { envIntensity: 1.6, ior: 1.3 },
      originalMaterialSettingsVersion: 1,
      displayToneByMaterial: { original: defaultTone, soft_matte: defaultTone },
      displayBrightness: 1.21,
      displaySaturation: 1.32,
      displayContrast: 1.17,
      displayHighlightSoftness: 0.76,
      displayToneSettingsVersion: 8,
      backdropId: "transparent",
      backgroundMode: "transparent",
      backgroundColor: "#1a1a2e",
      backgroundGradientFrom: "#0a0a1a",
      backgroundGradientTo: "#1a1a3e",
    });
  });

  // Each row: a saved object and the loaded fields it must give.
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["language", { language: "zh" }, { language: "zh" }],
    ["unknown language", { language: "fr" }, { language: undefined }],
    [
      "fixed scale and model offset",
      { scale: 0.25, modelOffsetY: 0.5 },
      { scale: 0.17, modelOffsetY: 0 },
    ],
    [
      "window sizes",
      { singleWindowSize: 2.345, showcaseWindowSize: 0.1 },
      { singleWindowSize: 2, showcaseWindowSize: 0.5 },
    ],
    ["older windowSize", { windowSize: 1.5 }, { singleWindowSize: 1.5, showcaseWindowSize: 1.5 }],
    [
      "no window size",
      { windowSize: "big" },
      { singleWindowSize: undefined, showcaseWindowSize: undefined },
    ],
    ["earlier stage height", { stageOffsetY: 0.139 }, { stageOffsetY: 0.12 }],
    [
      "own stage height",
      { stageOffsetX: -3, stageOffsetY: 0.15 },
      { stageOffsetX: -1.2, stageOffsetY: 0.15 },
    ],
    ["earlier stage heights", { stageOffsetY: 0.28 }, { stageOffsetY: 0.12 }],
    ["migration version", { stageOffsetMigrationVersion: 1 }, { stageOffsetMigrationVersion: 1 }],
    ["position", { position: "top-left" }, { position: "top-left" }],
    ["bad position", { position: "middle" }, { position: undefined }],
    [
      "earlier music default",
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "sequential" },
      { backgroundMusicVolume: 1, backgroundMusicPlayMode: "repeat-one" },
    ],
    [
      "own quiet music",
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "shuffle" },
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "shuffle" },
    ],
    [
      "music fields",
      {
        backgroundMusicTrackIndex: 2.5,
        backgroundMusicTrackId: "track-09.mp3",
        backgroundMusicEnabled: "yes",
      },
      {
        backgroundMusicTrackIndex: undefined,
        backgroundMusicTrackId: "track-09.mp3",
        backgroundMusicEnabled: undefined,
      },
    ],
    [
      "effects",
      {
        displayEffectEnabled: false,
        displayEffectMode: "moon-trail",
        displayEffectIntensity: "loud",
      },
      {
        displayEffectEnabled: false,
        displayEffectMode: "moon-trail",
        displayEffectIntensity: undefined,
      },
    ],
    [
      "auto-rotation never chosen",
      { autoRotate: false },
      { autoRotate: true, autoRotatePreferenceSet: false },
    ],
    [
      "auto-rotation chosen",
      { autoRotate: false, autoRotatePreferenceSet: true },
      { autoRotate: false, autoRotatePreferenceSet: true },
    ],
    [
      "original material under version 1",
      {
        originalMaterialSettingsVersion: 1,
        originalMaterialSettings: { envIntensity: 9, ior: "x" },
      },
      { originalMaterialSettings: { envIntensity: 2.5, ior: 1.3 } },
    ],
    [
      "original material of another version",
      { originalMaterialSettings: { envIntensity: 0.5, ior: 1.5 } },
      { originalMaterialSettings: { envIntensity: 1.6, ior: 1.3 } },
    ],
    [
      "tone under version 8",
      {
        materialStyle: "original",
        displayToneSettingsVersion: 8,
        displayToneByMaterial: { original: { brightness: 2, contrast: 0.9 }, soft_matte: "x" },
        displayBrightness: 0.9,
      },
      {
        materialStyle: "original",
        displayToneByMaterial: { original: tone(1.35, 1.32, 0.9, 0.76), soft_matte: defaultTone },
        displayBrightness: 1.35,
        displayContrast: 0.9,
      },
    ],
    [
      "tone under version 7",
      {
        displayToneSettingsVersion: 7,
        displayToneByMaterial: { soft_matte: tone(1, 1, 1, 0) },
        displayBrightness: 1,
      },
      {
        displayToneByMaterial: { original: defaultTone, soft_matte: defaultTone },
        displayBrightness: 1.21,
      },
    ],
    ["view reset", { viewResetNonce: 123 }, { viewResetNonce: 123 }],
    ["theme", { themeId: "anything" }, { themeId: "anything" }],
  ])("%s", (_name, saved, expected) => {
    const loaded = load(saved) as Record<string, unknown>;
    for (const [key, value] of Object.entries(expected)) {
      if (value === undefined) expect(loaded).not.toHaveProperty(key);
      else expect(loaded[key]).toEqual(value);
    }
  });

  describe("current figure", () => {
    it("comes fresh from the registry, whatever else was saved with it", () => {
      const loaded = load({
        currentPet: { id: "kestu2", name: "Edited", modelPath: "/elsewhere.glb" },
      });
      expect(loaded.currentPet).toMatchObject({
        id: "kestu2",
        modelPath: "/models/kestu2/model.glb",
      });
      expect(loaded.currentPet?.name).not.toBe("Edited");
    });

    it("keeps a custom figure that the registry knows", () => {
      setCustomPetRecords([customFigure(user, { name: "Mine" })]);
      expect(load({ currentPet: { id: user } }).currentPet).toMatchObject({
        id: user,
        name: "Mine",
        sourceKind: "custom",
      });
    });

    it.each([{ id: user, sourceKind: "custom" }, { id: 5 }, "zibbo-02", undefined])(
      "falls back to the default for %j",
      (pet) => {
        expect(load({ currentPet: pet }).currentPet).toBe(defaultPetRecord);
      },
    );

    it("keeps kestu1 when the user chose it", () => {
      const loaded = load({ currentPet: { id: "kestu1", modelPath: "/models/kestu1/model.glb" } });
      expect(loaded.currentPet?.id).toBe("kestu1");
    });
  });

  describe("showcase", () => {
    it("keeps known ids, at most six, and resolves the layout for them", () => {
      const loaded = load({
        showcasePetIds: [
          "kestu1",
          "gone",
          3,
          "kestu2",
          "kestu4",
          "kestu5",
          "kestu6",
          "kestu7",
          "vorrith-01",
        ],
        showcaseLayoutId: "single-row",
      });
      expect(loaded.showcasePetIds).toEqual([
        "kestu1",
        "kestu2",
        "kestu4",
        "kestu5",
        "kestu6",
        "kestu7",
      ]);
      expect(loaded.showcaseLayoutId).toBe("tiered-rows");
      expect(
        load({ showcasePetIds: ["kestu1", "kestu2"], showcaseLayoutId: "single-row" })
          .showcaseLayoutId,
      ).toBe("single-row");
    });

    it.each([[["gone", "user-x"]], [["kestu1", "kestu2", "kestu4"]], [[]]])(
      "gives the default showcase for %j, laid out for six",
      (ids) => {
        const loaded = load({ showcasePetIds: ids, showcaseLayoutId: "single-row" });
        expect(loaded).toMatchObject({ showcasePetIds: zibbo, showcaseLayoutId: "tiered-rows" });
      },
    );

    it("leaves a list that is no list out, and resolves the layout for six", () => {
      const loaded = load({ showcasePetIds: "kestu1", showcaseLayoutId: "series-wall" });
      expect(loaded).not.toHaveProperty("showcasePetIds");
      expect(loaded.showcaseLayoutId).toBe("tiered-rows");
    });

    it("keeps the per-figure values of known figures only", () => {
      const loaded = load({
        showcaseFigureOffsets: {
          kestu1: { x: 2, z: -0.123 },
          gone: { x: 0, z: 0 },
          kestu2: { x: 1 },
        },
        showcaseFigureRotations: {
          kestu1: 4.00049,
          kestu2: { x: 2, y: 7.5 },
          kestu4: "x",
          gone: 1,
        },
        showcaseFigureScales: { kestu1: 3, kestu2: "big", gone: 1 },
      });
      expect(loaded).toMatchObject({
        showcaseFigureOffsets: { kestu1: { x: 1.35, z: -0.12 } },
        showcaseFigureRotations: { kestu1: { x: 0, y: 4 }, kestu2: { x: 0.85, y: 7.5 } },
        showcaseFigureScales: { kestu1: 1.8 },
      });
      expect(Object.keys(loaded.showcaseFigureRotations ?? {})).toEqual(["kestu1", "kestu2"]);
    });

    it.each<[string, Record<string, unknown>, number, Record<string, number>]>([
      [
        "scales by layout under any version",
        { showcaseStageScalesByLayout: { "hero-steps": 1.456, "tiered-rows": 9, other: 1.2 } },
        1.46,
        { "hero-steps": 1.46, "single-row": 1, "tiered-rows": 1.8 },
      ],
      [
        "the single stage scale under version 7",
        {
          showcaseScaleSettingsVersion: 7,
          showcaseStageScale: 1.3,
          showcaseLayoutId: "tiered-rows",
        },
        1.3,
        { "hero-steps": 1.04, "single-row": 1, "tiered-rows": 1.3 },
      ],
      [
        "the single stage scale of an earlier version",
        { showcaseScaleSettingsVersion: 6, showcaseStageScale: 1.3 },
        1.04,
        { "hero-steps": 1.04, "single-row": 1, "tiered-rows": 1.04 },
      ],
    ])("stage scale: %s", (_name, saved, scale, byLayout) => {
      expect(load(saved)).toMatchObject({
        showcaseStageScale: scale,
        showcaseStageScalesByLayout: byLayout,
        showcaseScaleSettingsVersion: 7,
      });
    });
  });

  it.each<[Record<string, unknown>, Record<string, unknown>]>([
    [
      { singleBaseId: "wooden-stage", baseId: "museum-plinth" },
      { singleBaseId: "wooden-stage", showcaseBaseId: "museum-plinth", baseId: "museum-plinth" },
    ],
    [
      { singleBaseId: "gone", baseId: "kestu-base-02" },
      { singleBaseId: "kestu-base-02", showcaseBaseId: "kestu-base-02" },
    ],
    [
      { singleBaseId: 4, baseId: 4 },
      { singleBaseId: "classic-round", showcaseBaseId: "mixed-rounds", baseId: undefined },
    ],
    [
      { showcaseBaseId: "classic-round", baseId: "none" },
      { showcaseBaseId: "none", baseId: "none" },
    ],
    [
      { showcaseBaseId: "acrylic-disk", baseId: "classic-round" },
      { showcaseBaseId: "mixed-rounds" },
    ],
    [{ showcaseBaseId: "zibbo-base-01" }, { showcaseBaseId: "zibbo-base-01" }],
  ])("bases: %j loads %j", (saved, expected) => {
    const loaded = load(saved) as Record<string, unknown>;
    for (const [key, value] of Object.entries(expected)) {
      if (value === undefined) expect(loaded).not.toHaveProperty(key);
      else expect(loaded[key]).toBe(value);
    }
  });

  it("takes the backdrop of the loaded mode for the background, never the saved background fields", () => {
    const saved = {
      singleBackdropId: "gone",
      backdropId: "warm-solid",
      showcaseBackdropId: "gallery-gradient",
      backgroundMode: "solid",
      backgroundColor: "#000000",
    };
    expect(load(saved)).toMatchObject({
      singleBackdropId: "warm-solid",
      showcaseBackdropId: "gallery-gradient",
      backdropId: "warm-solid",
      backgroundMode: "solid",
      backgroundColor: "#D8D3C8",
    });
    expect(load({ ...saved, displayMode: "showcase" })).toMatchObject({
      displayMode: "showcase",
      backdropId: "gallery-gradient",
      backgroundMode: "gradient",
      backgroundColor: "#1a1a2e",
      backgroundGradientFrom: "#F3EEE3",
    });
  });

  it("keeps at most twenty well-formed presets as they were saved", () => {
    const preset = (n: number) => ({
      id: `preset-${n}`,
      name: `P${n}`,
      showcasePetIds: ["gone"],
      extra: n,
    });
    const loaded = load({
      savedPresets: [
        { id: "x", name: "no list" },
        "preset",
        ...Array.from({ length: 22 }, (_, n) => preset(n)),
      ],
    });
    expect(loaded.savedPresets).toHaveLength(20);
    expect(loaded.savedPresets?.[0]).toEqual(preset(0));
    expect(load({ savedPresets: {} })).not.toHaveProperty("savedPresets");
  });
});

describe("defaults of earlier versions", () => {
  // Each row: a saved value that an earlier version wrote as its default, what it loads as in a file
  // that was never upgraded, and in one that was.
  it.each<[string, Record<string, unknown>, Record<string, unknown>]>([
    ["stage height", { stageOffsetY: 0.17 }, { stageOffsetY: 0.12 }],
    [
      "music",
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "sequential" },
      { backgroundMusicVolume: 1, backgroundMusicPlayMode: "repeat-one" },
    ],
    ["showcase", { showcasePetIds: ["kestu1", "kestu2", "kestu4"] }, { showcasePetIds: zibbo }],
  ])("upgrades the %s only in a file without the marker", (_field, saved, upgraded) => {
    expect(load(saved)).toMatchObject({ ...upgraded, legacyValueUpgradesVersion: 1 });
    for (const marker of [1, 2]) {
      expect(load({ ...saved, legacyValueUpgradesVersion: marker })).toMatchObject({
        ...saved,
        legacyValueUpgradesVersion: 1,
      });
    }
    expect(load({ ...saved, legacyValueUpgradesVersion: "1" })).toMatchObject(upgraded);
  });
});

describe("lost custom figure", () => {
  it.each<[unknown, string | undefined]>([
    [{ currentPet: { id: user, sourceKind: "custom" } }, user],
    [{ currentPet: { id: user } }, user],
    [{ currentPet: { id: user, sourceKind: "bundled" } }, undefined],
    [{ currentPet: { id: "kestu1" } }, undefined],
    [{ currentPet: user }, undefined],
    [null, undefined],
  ])("%j gives %j", (saved, expected) => {
    expect(findLostCustomFigureId(saved)).toBe(expected);
  });

  it("is not lost while the registry knows it", () => {
    setCustomPetRecords([customFigure(user)]);
    expect(findLostCustomFigureId({ currentPet: { id: user } })).toBeUndefined();
  });
});

describe("stage offset migration", () => {
  it.each<[string, [number, number], number | undefined, [number, number] | null]>([
    ["single", [0, 0.2], 0, [0, 0.14]],
    ["single", [0, 0.2], undefined, [0, 0.14]],
    ["single", [0, 0.2], 1, null],
    ["single", [0.5, 0.5], 0, null],
    ["showcase", [-0.07, 0.03], 0, [0, 0.04]],
    ["showcase", [0.11, 0.06], 0, null],
  ])("%s mode, offsets %j, version %j -> %j", (mode, [x, y], version, expected) => {
    const target = stageOffsetMigrationTarget(mode, { stageOffsetX: x, stageOffsetY: y }, version);
    expect(target && [target.stageOffsetX, target.stageOffsetY]).toEqual(expected);
  });
});

it("builds the catalogue record of a figure without a source kind", () => {
  expect(catalogFigureToPetRecord("nobody")).toBeNull();
  expect(catalogFigureToPetRecord("kestu4")).toEqual({
    id: "kestu4",
    name: expect.any(String),
    rarity: "R",
    modelPath: "/models/kestu4/model.glb",
    animations: {},
    displayConfig: expect.objectContaining({ display_scale: 1.1 }),
    description: expect.any(String),
  });
});
