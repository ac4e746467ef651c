import { afterEach, describe, expect, it } from "vitest";
import type { CustomFigureRecord } from "../customFigureRecord";
import {
  builtinPetRecords,
  catalogAccessories,
  catalogBackdrops,
  catalogBases,
  catalogFigures,
  catalogThemes,
  customFigureToPetRecord,
  expectedAssetVersions,
  figureDownloadInfo,
  figureEmoji,
  figureThumbnailPath,
  findBackdrop,
  findCatalogFigure,
  findPetRecord,
  findTheme,
  hasPetRecord,
  isBundledFigure,
  listPetRecords,
  mixedBaseIds,
  setCustomPetRecords,
  toCatalogBase,
  toCatalogFigure,
} from ".";

const userId = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";

function customRecord(id: string, overrides: Partial<CustomFigureRecord> = {}): CustomFigureRecord {
  return {
    schemaVersion: 1,
    id,
    name: "My Figure",
    description: "",
    sourceFileName: "figure.glb",
    bytes: 1234,
    sha256: "a".repeat(64),
    importedAt: "2024-05-06T07:08:09.123Z",
    updatedAt: "2024-05-06T07:08:09.123Z",
    displayConfig: { display_scale: 1.2 },
    thumbnailFile: null,
    ...overrides,
  };
}

afterEach(() => setCustomPetRecords([]));

describe("catalogue shapes", () => {
  it("derives the lists in catalogue order", () => {
    expect(catalogFigures).toHaveLength(25);
    expect(catalogBases).toHaveLength(19);
    expect(catalogBackdrops.map((b) => b.id)).toEqual([
      "transparent",
      "soft-gradient",
      "gallery-gradient",
      "warm-solid",
    ]);
    expect(catalogThemes.map((t) => t.id)).toEqual([
      "mini-gallery",
      "zibbo-troupe",
      "vorrith",
      "nimbrel-circle",
    ]);
    expect(catalogAccessories).toHaveLength(12);
    expect(mixedBaseIds).toEqual([
      "classic-round",
      "museum-plinth",
      "acrylic-disk",
      "wooden-stage",
    ]);
    expect(catalogBackdrops[1]).toEqual({
      id: "soft-gradient",
      mode: "gradient",
      gradientFrom: "#F8F3EA",
      gradientTo: "#DDEBE4",
    });
    expect(catalogThemes[1]).toEqual({
      id: "zibbo-troupe",
      name: "Zibbo Troupe",
      description: expect.any(String),
      figureIds: ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"],
      baseId: "zibbo-base-02",
      backdropId: "transparent",
    });
    expect(catalogAccessories[6]).toMatchObject({
      id: "zibbo-base-01",
      seriesId: "zibbo",
      imagePath: "/models/zibbo-troupe/accessories/zibbo-base-01.png",
      modelBaseId: "zibbo-base-01",
      downloadPath: "/static/display-bases/zibbo-base-01/model.glb",
      assetVersion: "2026.07.05.1",
    });
  });

  it("fills the mappers' defaults for missing or unknown values", () => {
    expect(
      toCatalogFigure({ id: "x", name: "X", rarity: "N", thumbnail_emoji: "", delivery: null }),
    ).toEqual({
      id: "x",
      name: "X",
      rarity: "N",
      description: null,
      model_path: "",
      animations: {},
      display_config: null,
      thumbnail_emoji: "手办",
      thumbnail_path: "",
      delivery: "bundled",
    });
    expect(
      toCatalogFigure({ id: "x", name: "X", rarity: "N", delivery: "streamed" as never }).delivery,
    ).toBe("bundled");
    expect(toCatalogBase({ id: "b", name: "B", description: "", swatch: "" })).toMatchObject({
      description: "",
      swatch: "#D8D3C8",
      delivery: "bundled",
    });
  });

  it("expects the versions of the 19 downloadable figures and the 12 carded model bases", () => {
    const ids = Object.keys(expectedAssetVersions);
    expect(ids).toHaveLength(31);
    expect(ids.slice(0, 6)).toEqual(["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"]);
    expect(ids).not.toContain("kestu3-base");
    expect(ids.some((id) => id.startsWith("zibbo-0"))).toBe(false);
    expect(expectedAssetVersions["zibbo-base-06"]).toBe("2026.07.05.1");
    expect(new Set(Object.values(expectedAssetVersions))).toEqual(new Set(["2026.07.05.1"]));
  });
});

describe("catalogue lookups", () => {
  it("find figures and their thumbnails, emoji and download data", () => {
    expect(findCatalogFigure("kestu4")?.rarity).toBe("R");
    expect(findCatalogFigure("kestu3")).toBeUndefined();
    expect(figureEmoji("vorrith-02", "🧸")).toBe("🐙");
    expect(figureEmoji(userId, "🧸")).toBe("🧸");
    expect(figureThumbnailPath("nimbrel-01")).toBe("/models/nimbrel-01/thumbnail.png");
    expect(figureThumbnailPath(userId)).toBeUndefined();
    expect(figureDownloadInfo("kestu2")).toEqual({
      downloadPath: "/static/pets/kestu2/model.glb",
      assetVersion: "2026.07.05.1",
      sha256: findCatalogFigure("kestu2")?.sha256,
      bytes: findCatalogFigure("kestu2")?.bytes,
    });
    expect(figureDownloadInfo("unknown")).toBeUndefined();
  });

  it("tells bundled figures from downloadable, custom and unknown ids", () => {
    expect(catalogFigures.filter((f) => isBundledFigure(f.id))).toHaveLength(6);
    expect(isBundledFigure("zibbo-02")).toBe(true);
    expect(isBundledFigure("kestu1")).toBe(false);
    expect(isBundledFigure(userId)).toBe(false);
    expect(isBundledFigure("")).toBe(false);
  });

  it.each([
    ["warm-solid", "warm-solid"],
    ["unknown", "transparent"],
    ["", "transparent"],
  ])("findBackdrop(%j) answers %s", (id, expected) => {
    expect(findBackdrop(id).id).toBe(expected);
  });

  it.each([
    ["vorrith", "vorrith"],
    ["custom-random", "mini-gallery"],
    ["", "mini-gallery"],
  ])("findTheme(%j) answers %s", (id, expected) => {
    expect(findTheme(id).id).toBe(expected);
  });
});

describe("figure registry", () => {
  it("builds one built-in record per catalogue figure", () => {
    expect(builtinPetRecords.map((r) => r.id)).toEqual(catalogFigures.map((f) => f.id));
    const zibbo = builtinPetRecords.find((r) => r.id === "zibbo-02");
    expect(zibbo).toEqual({
      id: "zibbo-02",
      name: findCatalogFigure("zibbo-02")?.name,
      rarity: "N",
      modelPath: "/models/zibbo-02/model.glb",
      animations: {},
      displayConfig: findCatalogFigure("zibbo-02")?.display_config,
      description: findCatalogFigure("zibbo-02")?.description,
      sourceKind: "bundled",
      thumbnailPath: "/models/zibbo-02/thumbnail.png",
    });
    expect(Object.keys(zibbo ?? {})).toEqual([
      ...[
        "id",
        "name",
        "rarity",
        "modelPath",
        "animations",
        "displayConfig",
        "description",
        "sourceKind",
      ],
      "thumbnailPath",
    ]);
    expect(findPetRecord("vorrith-01")?.sourceKind).toBe("downloadable");
  });

  it("maps a custom figure to a LOCAL record that carries its own record", () => {
    const record = customRecord(userId, { description: "Mine" });
    expect(customFigureToPetRecord(record)).toEqual({
      id: userId,
      name: "My Figure",
      rarity: "LOCAL",
      modelPath: "",
      animations: {},
      displayConfig: { display_scale: 1.2 },
      description: "Mine",
      sourceKind: "custom",
      customRecord: record,
    });
  });

  it("knows custom ids only while a loaded list holds them", () => {
    expect(hasPetRecord(userId)).toBe(false);
    setCustomPetRecords([customRecord(userId)]);
    expect(hasPetRecord(userId)).toBe(true);
    expect(listPetRecords().at(-1)?.id).toBe(userId);
    expect(listPetRecords()).toHaveLength(26);
    setCustomPetRecords([]);
    expect(hasPetRecord(userId)).toBe(false);
    expect(hasPetRecord("kestu1")).toBe(true);
  });

  it("keeps the given order of custom figures and never lets one shadow a catalogue figure", () => {
    const other = "user-00000000-0000-4000-8000-000000000000";
    setCustomPetRecords([
      customRecord(other),
      customRecord(userId),
      customRecord("kestu1", { name: "Impostor" }),
    ]);
    expect(
      listPetRecords()
        .slice(25)
        .map((r) => r.id),
    ).toEqual([other, userId, "kestu1"]);
    expect(findPetRecord("kestu1")?.rarity).toBe("N");
  });

  it("answers a new list on every call, so changing one leaves the registry alone", () => {
    const list = listPetRecords();
    expect(listPetRecords()).not.toBe(list);
    list.length = 0;
    list.push(customFigureToPetRecord(customRecord(userId)));
    expect(listPetRecords()).toHaveLength(25);
    expect(hasPetRecord(userId)).toBe(false);
  });
});
