import { describe, expect, it } from "vitest";
import { catalogue } from ".";
import { hostedFileDigest, listedFileDigest } from "./assetDigests";

const { figures, bases, backdrops, themes, showcaseMixedBaseIds, accessories } = catalogue;

function ids(list: readonly { id: string }[]): string[] {
  return list.map((entry) => entry.id);
}

describe("catalogue", () => {
  it("holds the lists in catalogue order", () => {
    expect(ids(figures)).toEqual([
      ...["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"],
      ...["01", "02", "03", "04", "05", "06"].map((n) => `zibbo-${n}`),
      ...["01", "02", "03", "04", "05", "06", "07"].map((n) => `vorrith-${n}`),
      ...["01", "02", "03", "04", "05", "06"].map((n) => `nimbrel-${n}`),
    ]);
    expect(ids(bases)).toEqual([
      ...[
        "none",
        "mixed-rounds",
        "classic-round",
        "museum-plinth",
        "acrylic-disk",
        "wooden-stage",
        "kestu3-base",
      ],
      ...["01", "02", "03", "04", "05", "06"].map((n) => `kestu-base-${n}`),
      ...["01", "02", "03", "04", "05", "06"].map((n) => `zibbo-base-${n}`),
    ]);
    expect(ids(backdrops)).toEqual([
      "transparent",
      "soft-gradient",
      "gallery-gradient",
      "warm-solid",
    ]);
    expect(ids(themes)).toEqual(["mini-gallery", "zibbo-troupe", "vorrith", "nimbrel-circle"]);
    expect(showcaseMixedBaseIds).toEqual([
      "classic-round",
      "museum-plinth",
      "acrylic-disk",
      "wooden-stage",
    ]);
    expect(ids(accessories)).toEqual(ids(bases).filter((id) => /^(kestu|zibbo)-base-/.test(id)));
  });

  it("has unique ids in every list and no catalogue id that looks like a custom one", () => {
    for (const list of [figures, bases, backdrops, themes, accessories]) {
      expect(new Set(ids(list)).size).toBe(list.length);
      for (const id of ids(list)) expect(id.startsWith("user-")).toBe(false);
    }
  });

  it("resolves every theme's figures, base and backdrop and every accessory's base", () => {
    const figureIds = new Set(ids(figures));
    const baseIds = new Set(ids(bases));
    const backdropIds = new Set(ids(backdrops));
    for (const theme of themes) {
      for (const id of theme.figures) expect(figureIds.has(id), `${theme.id} -> ${id}`).toBe(true);
      expect(baseIds.has(theme.base)).toBe(true);
      expect(backdropIds.has(theme.backdrop)).toBe(true);
    }
    for (const accessory of accessories) {
      const base = bases.find((b) => b.id === accessory.model_base_id);
      expect(base?.type).toBe("model");
      expect(accessory).toMatchObject({
        kind: "base",
        swatch: base?.swatch,
        download_path: base?.download_path,
        asset_version: "2026.07.05.1",
        bytes: base?.bytes,
        sha256: base?.sha256,
      });
    }
  });

  it("bundles exactly the six zibbo figures, each still with a download path and version", () => {
    const bundled = figures.filter((f) => f.delivery === "bundled");
    expect(ids(bundled)).toEqual([
      "zibbo-01",
      "zibbo-02",
      "zibbo-03",
      "zibbo-04",
      "zibbo-05",
      "zibbo-06",
    ]);
    for (const figure of bundled) {
      expect(figure.download_path).toBe(`/static/pets/${figure.id}/model.glb`);
      expect(figure.asset_version).toBe("2026.07.19.1");
    }
    for (const base of bases)
      expect(base.delivery).toBe(base.type === "model" ? "downloadable" : "bundled");
  });

  it("has no figure kestu3, and the model base kestu3-base has no accessory card", () => {
    expect(figures.some((f) => f.id === "kestu3")).toBe(false);
    expect(bases.find((b) => b.id === "kestu3-base")?.type).toBe("model");
    expect(accessories.some((a) => a.model_base_id === "kestu3-base")).toBe(false);
  });

  it("keeps no procedural-mix, empty or model base among the mixed showcase bases", () => {
    for (const id of showcaseMixedBaseIds)
      expect(bases.find((b) => b.id === id)?.type).toBe("procedural");
    expect(showcaseMixedBaseIds).not.toContain("mixed-rounds");
  });

  it("writes the figure fields in the catalogue's key order and patterns", () => {
    for (const figure of figures) {
      const keys = Object.keys(figure);
      expect(keys.slice(0, 16)).toEqual([
        ...[
          "id",
          "name",
          "rarity",
          "description",
          "thumbnail_emoji",
          "thumbnail_path",
          "accent_color",
          "model_path",
        ],
        ...[
          "animations",
          "display_config",
          "created_at",
          "delivery",
          "download_path",
          "asset_version",
          "bytes",
          "sha256",
        ],
      ]);
      expect(keys.slice(16)).toEqual(figure.asset_variants ? ["asset_variants"] : []);
      expect(figure.thumbnail_path).toBe(`/models/${figure.id}/thumbnail.png`);
      expect(figure.model_path).toBe(`/models/${figure.id}/model.glb`);
      expect(figure.animations).toEqual({});
      expect(figure.accent_color).toMatch(/^#[0-9A-F]{6}$/);
      expect(figure.name).not.toBe("");
      expect(figure.description).not.toBe("");
    }
  });

  it("gives each display-configuration group its values", () => {
    const config = (id: string) => figures.find((f) => f.id === id)?.display_config;
    expect(config("kestu1")).toEqual({
      display_scale: 1.15,
      horizontal_offset_x: 0.04,
      depth_offset_z: 0,
      vertical_offset: 0,
      base_radius: 1,
      default_rotation_y: 0,
      material_warmth: 0,
      material_saturation: 0.02,
      material_brightness: 0.13,
      material_roughness: 0.92,
      material_metalness: 0,
      material_env_intensity: 0.28,
      material_finish: "soft_matte",
    });
    expect(config("kestu7")).toMatchObject({ display_scale: 1.1, horizontal_offset_x: 0 });
    expect(config("zibbo-04")).toMatchObject({
      material_original_env_multiplier: 0.58,
      material_original_specular_multiplier: 0.45,
    });
    expect(config("vorrith-03")).toMatchObject({
      material_env_intensity: 1.6,
      material_finish: "original",
    });
    expect(config("vorrith-03")).not.toHaveProperty("material_original_env_multiplier");
    expect(config("nimbrel-02")).toMatchObject({
      material_warmth: 0.02,
      material_saturation: 0.03,
      material_brightness: 0.08,
      material_roughness: 0.9,
      material_env_intensity: 0.32,
      material_original_env_multiplier: 0.55,
      material_original_specular_multiplier: 0.42,
    });
    expect(config("nimbrel-06")).toMatchObject({ material_warmth: 0, material_saturation: 0.02 });
  });

  it("describes the asset variants of kestu1 and the zibbo figures", () => {
    const kestu1 = figures[0];
    expect(Object.keys(kestu1?.asset_variants ?? {})).toEqual(["canonical", "desktop", "mobile"]);
    expect(kestu1?.asset_variants?.mobile).toEqual({
      format: "gltf",
      entry_path: "/static/pets/kestu1/mobile/model.gltf",
      resource_root: "/static/pets/kestu1/mobile/",
      generated_from: "/static/pets/kestu1/model.glb",
      asset_version: "2026.07.06.mobile.1",
    });
    const web = figures.find((f) => f.id === "zibbo-03")?.asset_variants?.web;
    expect(web && Object.keys(web)).toEqual([
      ...[
        "format",
        "download_path",
        "asset_version",
        "bytes",
        "sha256",
        "texture_max_size",
        "simplify_ratio",
      ],
    ]);
    expect(web).toMatchObject({
      download_path: "/static/pets/zibbo-03/web/model.glb",
      simplify_ratio: 0.3,
    });
    expect(figures.find((f) => f.id === "zibbo-05")?.asset_variants?.web).toMatchObject({
      simplify_ratio: 0.6,
    });
  });

  it("cannot be changed at run time", () => {
    expect(() => {
      (figures as unknown as { id: string }[]).push({ id: "x" });
    }).toThrow();
    expect(Object.isFrozen(figures[0]?.display_config)).toBe(true);
  });
});

// The sizes and digests are taken from the generated listing of the hosted files; every downloadable file
// must be listed there, so a regenerated asset that is not in the listing shows up here.
describe("file sizes and digests", () => {
  const hosted = (path: string) => listedFileDigest(`asset-host${path}`);

  it("match the digest listing for every downloadable file", () => {
    const files: { path: string; bytes?: number; sha256?: string }[] = [];
    for (const figure of figures) {
      if (figure.delivery === "downloadable") files.push({ path: figure.download_path, ...figure });
      const web = figure.asset_variants?.web;
      if (web?.format === "glb")
        files.push({ path: web.download_path, bytes: web.bytes, sha256: web.sha256 });
    }
    for (const base of bases)
      if (base.download_path) files.push({ path: base.download_path, ...base });
    expect(files).toHaveLength(19 + 6 + 13);
    for (const file of files) {
      const listed = hosted(file.path);
      expect(listed, file.path).toBeDefined();
      expect({ bytes: file.bytes, sha256: file.sha256 }, file.path).toEqual(listed);
      expect(file.sha256).toMatch(/^[0-9a-f]{64}$/);
    }
  });

  it("give every shipped figure the size and digest of its shipped file", () => {
    for (const figure of figures.filter((f) => f.delivery === "bundled")) {
      const listed =
        hosted(figure.download_path) ?? listedFileDigest(`resources/models/${figure.id}/model.glb`);
      expect({ bytes: figure.bytes, sha256: figure.sha256 }).toEqual(listed);
    }
  });

  it("leave a file the listing does not name without size or digest", () => {
    expect(hostedFileDigest("/static/pets/unlisted/model.glb")).toEqual({});
    expect(hostedFileDigest("/static/pets/kestu1/model.glb")).toEqual(
      listedFileDigest("asset-host/static/pets/kestu1/model.glb"),
    );
  });
});
