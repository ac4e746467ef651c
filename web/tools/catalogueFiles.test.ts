import { readFileSync } from "node:fs";
import { fileURLToPath } from "node:url";
import { describe, expect, it } from "vitest";
import { catalogueFiles } from "./catalogueFiles";

const publicDir = fileURLToPath(new URL("../public/", import.meta.url));

describe("catalogue files under web/public", () => {
  const files = catalogueFiles();

  it("are the manifest, the template and twelve figure configurations, and the starter pack", () => {
    expect(files.size).toBe(15);
    expect([...files.keys()].filter((p) => p.endsWith("config.json"))).toHaveLength(13);
  });

  // Regenerate with: npx vite-node tools/writeCatalogueFiles.ts
  it.each([...files.keys()])("public/%s matches the compiled-in catalogue", (path) => {
    expect(readFileSync(publicDir + path, "utf8")).toBe(files.get(path));
  });

  it("keep the manifest's key order", () => {
    const manifest = JSON.parse(files.get("models/manifest.json") ?? "{}") as Record<
      string,
      unknown
    >;
    expect(Object.keys(manifest)).toEqual([
      ...["version", "starterPack", "figures", "bases", "backdrops", "themes"],
      ...["showcaseMixedBaseIds", "accessories"],
    ]);
    const config = JSON.parse(files.get("models/kestu4/config.json") ?? "{}") as Record<
      string,
      unknown
    >;
    expect(Object.keys(config)).toEqual([
      ...["id", "name", "rarity", "description", "scale_default", "scale_range", "animations"],
      ...["display_config", "sounds", "author", "source_file", "created_at"],
    ]);
    expect(config).toMatchObject({ rarity: "N", created_at: "2026-05-01" });
  });
});
