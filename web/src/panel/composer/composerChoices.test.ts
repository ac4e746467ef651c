import { describe, expect, it } from "vitest";
import type { CatalogBase, CatalogTheme } from "@/state/registry";
import {
  baseChoicesFrom,
  composerBaseChoices,
  composerThemeChoices,
  isLayoutDisabled,
  layoutPreviews,
  presetLayoutId,
  themeChoicesFrom,
  visibleBaseChoices,
} from "./composerChoices";

const theme = (id: string, figureIds: string[]): CatalogTheme => ({
  id,
  name: id,
  description: "",
  figureIds,
  baseId: "classic-round",
  backdropId: "transparent",
});

const base = (id: string, type: string, delivery: "bundled" | "downloadable"): CatalogBase => ({
  id,
  name: id,
  description: "",
  swatch: "#FFFFFF",
  type,
  delivery,
});

describe("theme choices", () => {
  it("keeps only themes whose figures all exist, in catalogue order", () => {
    const known = new Set(["a", "b", "c"]);
    const themes = [theme("one", ["a", "b"]), theme("two", ["a", "gone"]), theme("three", ["c"])];
    expect(themeChoicesFrom(themes, (id) => known.has(id)).map((t) => t.id)).toEqual([
      "one",
      "three",
    ]);
  });

  it("offers the four shipped themes", () => {
    expect(composerThemeChoices.map((t) => t.id)).toEqual([
      "mini-gallery",
      "zibbo-troupe",
      "vorrith",
      "nimbrel-circle",
    ]);
  });
});

describe("layout cards", () => {
  const byId = (id: string) => layoutPreviews.find((preview) => preview.id === id)!;

  it("lists the three layouts in order with their previews", () => {
    expect(layoutPreviews.map((p) => [p.id, p.lines, p.maxFigures])).toEqual([
      ["hero-steps", ["○ ○ ○", "○ ○ ○"], null],
      ["single-row", ["○ ○ ○"], 4],
      ["tiered-rows", ["  ○ ○ ○", "○ ○ ○"], null],
    ]);
  });

  it.each([
    [1, false],
    [4, false],
    [5, true],
    [6, true],
  ])("single row with %i figures disabled: %s", (count, disabled) => {
    expect(isLayoutDisabled(byId("single-row"), count)).toBe(disabled);
    expect(isLayoutDisabled(byId("hero-steps"), count)).toBe(false);
    expect(isLayoutDisabled(byId("tiered-rows"), count)).toBe(false);
  });
});

describe("stand choices", () => {
  it("takes bundled procedural stands without none and the mix, in catalogue order", () => {
    const bases = [
      base("none", "none", "bundled"),
      base("mixed-rounds", "procedural", "bundled"),
      base("classic-round", "procedural", "bundled"),
      base("model-stand", "model", "downloadable"),
      base("odd-procedural", "procedural", "downloadable"),
      base("wooden-stage", "procedural", "bundled"),
    ];
    expect(baseChoicesFrom(bases).map((b) => b.id)).toEqual(["classic-round", "wooden-stage"]);
    expect(composerBaseChoices.map((b) => b.id)).toEqual([
      "classic-round",
      "museum-plinth",
      "acrylic-disk",
      "wooden-stage",
    ]);
  });

  it("collapses to the first three", () => {
    expect(visibleBaseChoices(composerBaseChoices, false).map((b) => b.id)).toEqual([
      "classic-round",
      "museum-plinth",
      "acrylic-disk",
    ]);
    expect(visibleBaseChoices(composerBaseChoices, true)).toHaveLength(4);
    expect(visibleBaseChoices(["a", "b"], false)).toEqual(["a", "b"]);
  });
});

describe("preset layout names", () => {
  it.each([
    ["single-row", 6, "single-row"],
    ["tiered-rows", 2, "tiered-rows"],
    ["series-wall", 3, "tiered-rows"],
    ["grid-9", 3, "hero-steps"],
    [undefined, 0, "hero-steps"],
  ])("%s with %i figures is listed as %s", (id, count, expected) => {
    expect(presetLayoutId(id, count)).toBe(expected);
  });
});
