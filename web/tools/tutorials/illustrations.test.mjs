import fs from "node:fs";
import path from "node:path";
import { describe, expect, it } from "vitest";
import { illustrations, outputDir } from "./illustrations.mjs";
import { palette } from "./svg.mjs";

const allowed = new Set([...Object.values(palette), "none"]);

describe.each(Object.entries(illustrations))("%s", (name, draw) => {
  const svg = draw();

  it("is committed as the generator draws it", () => {
    expect(fs.readFileSync(path.join(outputDir, name), "utf8")).toBe(svg);
  });

  it("is a 960 x 420 self-contained picture in the palette, with no words but GLB and numbers", () => {
    expect(svg).toMatch(
      /^<svg xmlns="http:\/\/www.w3.org\/2000\/svg" width="960" height="420" viewBox="0 0 960 420">/,
    );
    expect(svg).not.toMatch(/href|url\(|<image|<script|<foreignObject/i);
    const colours = [...svg.matchAll(/(?:fill|stroke)="([^"]*)"/g)].map((m) => m[1]);
    expect(colours.filter((colour) => !allowed.has(colour))).toEqual([]);
    const words = [...svg.matchAll(/<text[^>]*>([^<]*)<\/text>/g)].map((m) => m[1]);
    for (const word of words) expect(word).toMatch(/^(GLB|\d+)$/);
  });
});

it("draws exactly the eight files in the folder", () => {
  expect(fs.readdirSync(outputDir).sort()).toEqual(Object.keys(illustrations).sort());
});
