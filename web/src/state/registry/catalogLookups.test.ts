import { describe, expect, it, vi } from "vitest";

// A catalogue whose downloadable figures lack some of their download fields.
vi.mock("./catalogShapes", async (original) => {
  const shapes = await original<typeof import("./catalogShapes")>();
  const figure = (id: string, fields: Record<string, unknown>) =>
    shapes.toCatalogFigure({ id, name: id, rarity: "N", delivery: "downloadable", ...fields });
  return {
    ...shapes,
    catalogFigures: [
      figure("bare", { download_path: "/static/pets/bare/model.glb" }),
      figure("versioned", { download_path: "/static/pets/v/model.glb", asset_version: "3" }),
      figure("unhosted", {}),
    ],
  };
});

const { figureDownloadInfo } = await import("./catalogLookups");
const { toCatalogAccessory } = await import("./catalogShapes");

describe("download fields the catalogue leaves out", () => {
  it("stay absent in a figure's download information", () => {
    expect(figureDownloadInfo("bare")).toEqual({ downloadPath: "/static/pets/bare/model.glb" });
    expect(Object.keys(figureDownloadInfo("versioned") ?? {})).toEqual([
      "downloadPath",
      "assetVersion",
    ]);
    expect(figureDownloadInfo("unhosted")).toBeUndefined();
  });

  it("stay absent in an accessory", () => {
    expect(toCatalogAccessory({ id: "a", model_base_id: "b" })).toEqual({
      id: "a",
      seriesId: "",
      name: "",
      description: "",
      imagePath: "",
      swatch: "",
      modelBaseId: "b",
    });
  });
});
