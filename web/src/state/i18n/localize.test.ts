import { describe, expect, it } from "vitest";
import { catalogue } from "../catalogue";
import { catalogBases, catalogFigures, catalogThemes } from "../registry";
import { localizeBuiltinBase, localizeFigure, localizeModelBase, localizeTheme } from "./localize";
import { builtinBaseNamesEn, figureNamesEn, modelBaseNamesEn, themeNamesEn } from "./nameTables";

describe("English name tables", () => {
  it("name every catalogue figure, theme and built-in base, and the model bases with cards", () => {
    expect(Object.keys(figureNamesEn)).toEqual(catalogue.figures.map((f) => f.id));
    expect(Object.keys(themeNamesEn)).toEqual(catalogue.themes.map((t) => t.id));
    const bases = catalogue.bases;
    expect(Object.keys(builtinBaseNamesEn)).toEqual(
      bases.filter((b) => b.type !== "model").map((b) => b.id),
    );
    expect(Object.keys(modelBaseNamesEn)).toEqual(
      catalogue.accessories.map((a) => a.model_base_id),
    );
    expect(modelBaseNamesEn).not.toHaveProperty("kestu3-base");
  });
});

describe("localize", () => {
  const figure = catalogFigures.find((f) => f.id === "zibbo-02")!;

  it("answers the very object in Chinese and for ids without an English entry", () => {
    expect(localizeFigure(figure, "zh")).toBe(figure);
    const custom = { id: "user-1", name: "我的手办", description: "自制" };
    expect(localizeFigure(custom, "en")).toBe(custom);
    const kestu3 = catalogBases.find((b) => b.id === "kestu3-base")!;
    expect(localizeModelBase(kestu3, "en")).toBe(kestu3);
    const inherited = { id: "constructor", name: "原型" };
    expect(localizeFigure(inherited, "en")).toBe(inherited);
  });

  it("copies the figure with its English texts in any other language", () => {
    const english = localizeFigure(figure, "en");
    expect(english).not.toBe(figure);
    expect(english).toEqual({ ...figure, ...figureNamesEn["zibbo-02"] });
    expect(figure.name).toBe(catalogue.figures.find((f) => f.id === "zibbo-02")!.name);
  });

  it.each([
    [
      "a built-in base through the model-base lookup",
      localizeModelBase,
      "classic-round",
      "Classic Round Stand",
    ],
    [
      "a model base through the built-in lookup",
      localizeBuiltinBase,
      "kestu-base-01",
      "Moss Stone Lantern Stand",
    ],
    ["a model base", localizeModelBase, "zibbo-base-02", "Lavender Planet Base"],
    ["a built-in base", localizeBuiltinBase, "none", "No Base"],
  ])("finds %s", (_, localize, id, name) => {
    const base = catalogBases.find((b) => b.id === id)!;
    expect(localize(base, "en").name).toBe(name);
  });

  it("names themes in English", () => {
    const nimbrel = catalogThemes.find((t) => t.id === "nimbrel-circle")!;
    expect(localizeTheme(nimbrel, "en").name).toBe("Nimbrel Folk");
    expect(localizeTheme(nimbrel, "zh").name).toBe("宁布尔");
  });
});
