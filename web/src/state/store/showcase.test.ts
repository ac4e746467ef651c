import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { catalogThemes, setCustomPetRecords } from "../registry";
import { customFigure } from "../testing/fakeHost";
import { catalogFigureToPetRecord } from "./figureRecords";
import { createPetStore, type PetStore } from "./usePetStore";

// Saves are debounced timers; fake timers keep them from reaching the (absent) host.
let store: PetStore;
beforeEach(() => {
  vi.useFakeTimers();
  store = createPetStore();
});
afterEach(() => {
  vi.useRealTimers();
  setCustomPetRecords([]);
});

const zibbo = ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"];
const perFigure = {
  showcaseFigureOffsets: { kestu1: { x: 0.2, z: 0.1 } },
  showcaseFigureRotations: { kestu1: { x: 0, y: 1 } },
  showcaseFigureScales: { kestu1: 1.2 },
};
const emptyPerFigure = {
  showcaseFigureOffsets: {},
  showcaseFigureRotations: {},
  showcaseFigureScales: {},
};

describe("showcase list", () => {
  it.each([[[]], [["nope", "user-missing", 7]]])(
    "falls back to the default showcase for %j",
    (ids) => {
      store.getState().setShowcasePetIds(["kestu1"]);
      store.getState().setShowcasePetIds(ids as string[]);
      expect(store.getState().showcasePetIds).toEqual(zibbo);
    },
  );

  it("keeps known ids in order, at most six, custom figures included once loaded", () => {
    const user = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";
    store.getState().setShowcasePetIds([user, "kestu1"]);
    expect(store.getState().showcasePetIds).toEqual(["kestu1"]);
    setCustomPetRecords([customFigure(user)]);
    store
      .getState()
      .setShowcasePetIds([user, "x", "kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"]);
    expect(store.getState().showcasePetIds).toEqual([
      user,
      "kestu1",
      "kestu2",
      "kestu4",
      "kestu5",
      "kestu6",
    ]);
  });

  it("moves a fifth figure from one row to compact rows, and stays there when it leaves", () => {
    store.getState().setShowcasePetIds(["kestu1", "kestu2", "kestu4", "kestu5"]);
    store.getState().setShowcaseLayoutId("single-row");
    store.setState({
      ...perFigure,
      showcaseStageScalesByLayout: { "hero-steps": 1.04, "single-row": 1, "tiered-rows": 1.3 },
    });

    store.getState().toggleShowcasePet("kestu6");
    expect(store.getState()).toMatchObject({
      showcasePetIds: ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6"],
      showcaseLayoutId: "tiered-rows",
      showcaseStageScale: 1.3,
      displayMode: "showcase",
      ...emptyPerFigure,
    });

    store.setState(perFigure);
    store.getState().toggleShowcasePet("kestu6");
    expect(store.getState()).toMatchObject({ showcaseLayoutId: "tiered-rows", ...perFigure });
  });

  it("never empties a showcase, refuses a seventh figure and ignores unknown ids", () => {
    store.getState().setShowcasePetIds(["kestu1"]);
    store.getState().toggleShowcasePet("kestu1");
    expect(store.getState().showcasePetIds).toEqual(["kestu1"]);
    expect(store.getState().displayMode).toBe("single");

    store.getState().setShowcasePetIds(zibbo);
    store.getState().toggleShowcasePet("kestu1");
    expect(store.getState().showcasePetIds).toEqual(zibbo);
    store.getState().toggleShowcasePet("nobody");
    expect(store.getState().showcasePetIds).toEqual(zibbo);
  });

  it("resets the per-figure values on every layout choice, even the same layout", () => {
    store.setState(perFigure);
    store.getState().setShowcaseLayoutId("hero-steps");
    expect(store.getState()).toMatchObject({ showcaseLayoutId: "hero-steps", ...emptyPerFigure });
    store.getState().setShowcaseLayoutId("series-wall");
    expect(store.getState().showcaseLayoutId).toBe("tiered-rows");
    store.getState().setShowcaseLayoutId("single-row"); // six figures do not fit one row
    expect(store.getState().showcaseLayoutId).toBe("tiered-rows");
  });

  it("keeps a stage scale per layout", () => {
    store.getState().setShowcaseStageScale(1.5);
    store.getState().setShowcaseLayoutId("tiered-rows");
    expect(store.getState().showcaseStageScale).toBe(1.04);
    store.getState().setShowcaseLayoutId("hero-steps");
    expect(store.getState()).toMatchObject({
      showcaseStageScale: 1.5,
      showcaseStageScalesByLayout: { "hero-steps": 1.5, "single-row": 1, "tiered-rows": 1.04 },
    });
  });
});

describe("per-figure values", () => {
  it.each([
    [0, 4, { x: 0, y: -2.283 }],
    [1, -4, { x: 0.85, y: 2.283 }],
    [-0.5, Math.PI, { x: -0.5, y: -3.142 }],
    [0.1234, 0.0004, { x: 0.123, y: 0 }],
  ])("rotation (%j, %j) is stored as %j", (x, y, expected) => {
    store.getState().setShowcaseFigureRotation("kestu1", x, y);
    expect(store.getState().showcaseFigureRotations.kestu1).toEqual(expected);
  });

  it("clamps offsets and scales to their ranges", () => {
    store.getState().setShowcaseFigureOffset("kestu1", 2, -0.333);
    store.getState().setShowcaseFigureScale("kestu1", 0.1);
    expect(store.getState().showcaseFigureOffsets.kestu1).toEqual({ x: 1.35, z: -0.33 });
    expect(store.getState().showcaseFigureScales.kestu1).toBe(0.55);
    store.getState().resetShowcaseFigureOffsets();
    store.getState().resetShowcaseFigureScales();
    expect(store.getState()).toMatchObject({ showcaseFigureOffsets: {}, showcaseFigureScales: {} });
  });
});

describe("bases and backdrops", () => {
  it.each([
    ["classic-round", "mixed-rounds"],
    ["acrylic-disk", "mixed-rounds"],
    ["museum-plinth", "museum-plinth"],
    ["none", "none"],
    ["zibbo-base-03", "zibbo-base-03"],
    ["unknown", "mixed-rounds"],
  ])("a showcase base %s is stored as %s", (id, expected) => {
    store.getState().setShowcaseBaseId(id);
    expect(store.getState()).toMatchObject({ showcaseBaseId: expected, baseId: expected });
  });

  it("normalises single bases and backdrops and mirrors the showcase backdrop", () => {
    store.getState().setSingleBaseId("nope");
    expect(store.getState().singleBaseId).toBe("classic-round");
    store.getState().setSingleBackdropId("warm-solid");
    expect(store.getState().singleBackdropId).toBe("warm-solid");
    store.getState().setShowcaseBackdropId("soft-gradient");
    expect(store.getState()).toMatchObject({
      showcaseBackdropId: "soft-gradient",
      backdropId: "soft-gradient",
      backgroundMode: "gradient",
      backgroundColor: "#1a1a2e",
      backgroundGradientFrom: "#F8F3EA",
      backgroundGradientTo: "#DDEBE4",
    });
    store.getState().setBackdropId("gone");
    expect(store.getState()).toMatchObject({
      showcaseBackdropId: "transparent",
      backgroundMode: "transparent",
    });
  });
});

describe("themes", () => {
  it("shows the first six figures of a seven-figure theme in hero-steps on mixed stands", () => {
    vi.setSystemTime(1000);
    store.setState({
      ...perFigure,
      modelLoadNonce: 7,
      stageOffsetX: 0.3,
      showcaseLayoutId: "tiered-rows",
    });
    store.getState().applyTheme("vorrith");
    expect(store.getState()).toMatchObject({
      themeId: "vorrith",
      displayMode: "showcase",
      showcasePetIds: [
        "vorrith-01",
        "vorrith-02",
        "vorrith-03",
        "vorrith-04",
        "vorrith-05",
        "vorrith-06",
      ],
      showcaseLayoutId: "hero-steps",
      showcaseStageScale: 1.04,
      baseId: "mixed-rounds",
      showcaseBaseId: "mixed-rounds",
      showcaseBackdropId: "transparent",
      backdropId: "transparent",
      currentPet: catalogFigureToPetRecord("vorrith-01"),
      modelLoadNonce: 7,
      stageOffsetX: 0.3,
      ...emptyPerFigure,
    });
    expect(store.getState().currentPet).not.toHaveProperty("sourceKind");
  });

  it("falls back to the first theme for an unknown id", () => {
    store.getState().applyTheme("nope");
    expect(store.getState()).toMatchObject({ themeId: "mini-gallery", backgroundMode: "gradient" });
  });
});

describe("presets", () => {
  it("names an unnamed preset by its number, in Chinese", () => {
    store.setState({
      savedPresets: [1, 2, 3].map((n) => ({
        id: `preset-${n}`,
        name: `P${n}`,
        showcasePetIds: ["kestu1"],
        showcaseLayoutId: "hero-steps",
        showcaseBaseId: "mixed-rounds",
        showcaseBackdropId: "transparent",
      })),
    });
    vi.setSystemTime(42);
    store.getState().savePreset("   ");
    expect(store.getState().savedPresets[3]).toEqual({
      id: "preset-42",
      name: "预设 4",
      showcasePetIds: zibbo,
      showcaseLayoutId: "hero-steps",
      showcaseBaseId: "mixed-rounds",
      showcaseBackdropId: "transparent",
    });
  });

  it("keeps at most twenty presets and deletes by position", () => {
    for (let i = 0; i < 20; i += 1) store.getState().savePreset(`P${i}`);
    store.getState().savePreset("one too many");
    expect(store.getState().savedPresets.map((p) => p.name)).toEqual(
      Array.from({ length: 20 }, (_, i) => `P${i}`),
    );
    store.getState().deletePreset(0);
    store.getState().deletePreset(99);
    expect(store.getState().savedPresets[0]?.name).toBe("P1");
    expect(store.getState().savedPresets).toHaveLength(19);
  });

  it("applies a preset's known figures with normalised base and backdrop", () => {
    store.setState({
      ...perFigure,
      savedPresets: [
        {
          id: "preset-1",
          name: "Gone",
          showcasePetIds: ["user-gone", "nobody"],
          showcaseLayoutId: "single-row",
          showcaseBaseId: "classic-round",
          showcaseBackdropId: "warm-solid",
        },
      ],
    });
    store.getState().applyPreset(5);
    expect(store.getState().displayMode).toBe("single");
    store.getState().applyPreset(0);
    expect(store.getState()).toMatchObject({
      showcasePetIds: zibbo,
      showcaseLayoutId: "tiered-rows",
      showcaseBaseId: "mixed-rounds",
      showcaseBackdropId: "warm-solid",
      backgroundMode: "solid",
      backgroundColor: "#D8D3C8",
      displayMode: "showcase",
      themeId: "mini-gallery",
      ...perFigure,
    });
  });
});

describe("random arrangement", () => {
  // A small deterministic generator standing in for Math.random.
  function seeded(seed: number): () => number {
    let state = seed;
    return () => {
      state = (state * 1103515245 + 12345) % 2147483648;
      return state / 2147483648;
    };
  }

  it("draws three to six figures of one theme and never one row for five or more", () => {
    const themeOf = new Map(
      catalogThemes.flatMap((theme) => theme.figureIds.map((id) => [id, theme.id] as const)),
    );
    const randomStore = createPetStore({ random: seeded(7) });
    const problems: string[] = [];
    const counts = new Set<number>();
    for (let round = 0; round < 200; round += 1) {
      randomStore.getState().randomizeDisplay();
      const state = randomStore.getState();
      const ids = state.showcasePetIds;
      const theme = themeOf.get(ids[0] as string);
      counts.add(ids.length);
      if (ids.length < 3 || ids.length > 6) problems.push(`${ids.length} figures`);
      if (new Set(ids).size !== ids.length) problems.push(`repeated figure in ${ids.join()}`);
      if (ids.some((id) => themeOf.get(id) !== theme))
        problems.push(`mixed themes in ${ids.join()}`);
      if (ids.length >= 5 && state.showcaseLayoutId === "single-row")
        problems.push(`one row of ${ids.length}`);
      if (state.currentPet.id !== ids[0] || state.themeId !== "custom-random")
        problems.push("figure or theme");
      if (state.showcaseBaseId !== "mixed-rounds" || state.displayMode !== "showcase")
        problems.push("base or mode");
    }
    expect(problems).toEqual([]);
    expect([...counts].sort()).toEqual([3, 4, 5, 6]);
  });

  it("uses the random source for the theme, order, count and layout", () => {
    const values = [0.99, 0, 0, 0, 0, 0, 0.99, 0.5];
    const randomStore = createPetStore({ random: () => values.shift() ?? 0 });
    randomStore.getState().randomizeDisplay();
    // 0.99 picks the last theme with several figures; five draws of 0 shuffle it; 0.99 takes all six;
    // 0.5 picks the second of the two layouts allowed for six figures.
    expect(randomStore.getState()).toMatchObject({
      showcasePetIds: [
        "nimbrel-02",
        "nimbrel-03",
        "nimbrel-04",
        "nimbrel-05",
        "nimbrel-06",
        "nimbrel-01",
      ],
      showcaseLayoutId: "tiered-rows",
      backgroundMode: "transparent",
    });
  });
});
