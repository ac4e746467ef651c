import { describe, expect, it } from "vitest";
import type { CatalogAccessory, CatalogFigure } from "../../state/registry";
import { catalogFigures } from "../../state/registry";
import {
  groupAccessoriesBySeries,
  groupFiguresBySeries,
  isSeriesKey,
  seriesCounts,
  seriesKeys,
  seriesOfFigure,
  seriesText,
} from "./series";

function figure(id: string): CatalogFigure {
  return { ...(catalogFigures[0] as CatalogFigure), id };
}

function accessory(id: string, seriesId: string): CatalogAccessory {
  return {
    id,
    seriesId,
    name: id,
    description: "",
    imagePath: "",
    swatch: "",
    modelBaseId: id,
    downloadPath: "",
    assetVersion: "",
    sha256: "",
    bytes: 0,
  };
}

describe("series table", () => {
  it("orders the keys and tells them apart from other texts", () => {
    expect(seriesKeys).toEqual(["custom", "kestu", "zibbo", "vorrith", "nimbrelFolk"]);
    expect(["custom", "nimbrelFolk"].every(isSeriesKey)).toBe(true);
    for (const other of ["", "Kestu", "nimbrel", "toString", "constructor", 1, null]) {
      expect(isSeriesKey(other)).toBe(false);
    }
  });

  it("answers English only for en and Chinese for every other language", () => {
    expect(seriesText("nimbrelFolk", "en")).toEqual({
      title: "Nimbrel Folk",
      description: "Soft floating traveler figures for airy backdrops.",
      order: 4,
    });
    expect(seriesText("nimbrelFolk", "zh").title).toBe("宁布尔");
    expect(seriesText("kestu", "fr")).toEqual({
      title: "KESTU 系列",
      description: "凯斯图主题桌面手办，适合日常桌面陈列。",
      order: 1,
    });
  });
});

describe("seriesOfFigure", () => {
  it.each([
    ["kestu1", "kestu"],
    ["KESTU12", "kestu"],
    ["Kestu007", "kestu"],
    ["kestu-chibi", "kestu"],
    ["kestu", "nimbrelFolk"],
    ["kestu1a", "nimbrelFolk"],
    ["kestu-01", "nimbrelFolk"],
    ["KESTU-CHIBI", "nimbrelFolk"],
    ["zibbo-01", "zibbo"],
    ["zibbo01", "nimbrelFolk"],
    ["vorrith-07", "vorrith"],
    ["Vorrith-07", "nimbrelFolk"],
    ["nimbrel-01", "nimbrelFolk"],
    ["user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b", "nimbrelFolk"],
  ])("%s belongs to %s", (id, key) => {
    expect(seriesOfFigure(figure(id))).toBe(key);
  });
});

describe("grouping", () => {
  it("groups the catalogue's figures in series order, each in catalogue order", () => {
    const groups = groupFiguresBySeries();
    expect(groups.map((g) => [g.key, g.figures.length])).toEqual([
      ["kestu", 6],
      ["zibbo", 6],
      ["vorrith", 7],
      ["nimbrelFolk", 6],
    ]);
    expect(groups[0]?.figures.map((f) => f.id)).toEqual([
      "kestu1",
      "kestu2",
      "kestu4",
      "kestu5",
      "kestu6",
      "kestu7",
    ]);
  });

  it("sorts groups by series order whatever order the figures come in", () => {
    const groups = groupFiguresBySeries([
      figure("other"),
      figure("zibbo-2"),
      figure("kestu3"),
      figure("zibbo-1"),
    ]);
    expect(groups.map((g) => [g.key, g.figures.map((f) => f.id)])).toEqual([
      ["kestu", ["kestu3"]],
      ["zibbo", ["zibbo-2", "zibbo-1"]],
      ["nimbrelFolk", ["other"]],
    ]);
  });

  it("groups accessories by their series and leaves out unknown series", () => {
    const groups = groupAccessoriesBySeries([
      accessory("b", "zibbo"),
      accessory("x", "moon"),
      accessory("a", "zibbo"),
      accessory("k", "kestu"),
    ]);
    expect(Object.keys(groups).sort()).toEqual(["kestu", "zibbo"]);
    expect(groups.zibbo?.map((a) => a.id)).toEqual(["b", "a"]);
    expect(groupAccessoriesBySeries().kestu).toHaveLength(6);
  });
});

describe("seriesCounts", () => {
  it("lists custom first only when the user has figures", () => {
    expect(seriesCounts()).toEqual([
      { id: "kestu", title: "KESTU 系列", count: 6, order: 1 },
      { id: "zibbo", title: "Zibbo Troupe", count: 6, order: 2 },
      { id: "vorrith", title: "Vorrith", count: 7, order: 3 },
      { id: "nimbrelFolk", title: "宁布尔", count: 6, order: 4 },
    ]);
    expect(seriesCounts("en", 3)[0]).toEqual({
      id: "custom",
      title: "Custom Figures",
      count: 3,
      order: 0,
    });
  });

  it("changes titles with the language, never counts", () => {
    const zh = seriesCounts("zh", 2);
    const en = seriesCounts("en", 2);
    expect(en.map((e) => [e.id, e.count])).toEqual(zh.map((e) => [e.id, e.count]));
    expect(en.map((e) => e.title)).toEqual([
      "Custom Figures",
      "KESTU Series",
      "Zibbo Troupe",
      "Vorrith",
      "Nimbrel Folk",
    ]);
  });

  it("leaves out series without figures", () => {
    expect(seriesCounts("en", 0, [figure("vorrith-1")]).map((e) => e.id)).toEqual(["vorrith"]);
  });
});
