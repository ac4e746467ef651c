// The rendered thumbnails and accessory cards exist with the sizes the
// catalogue's pages expect, as RGBA PNG images that are not empty.
import { describe, expect, it } from "vitest";
import fs from "node:fs";
import zlib from "node:zlib";
import { FIGURE_IDS, BASE_IDS, paths, abs } from "./layout.mjs";

const SIGNATURE = "89504e470d0a1a0a";

/** Header fields and the share of pixels that are not fully transparent. */
function readPng(relative) {
  const bytes = fs.readFileSync(abs(relative));
  expect(bytes.subarray(0, 8).toString("hex")).toBe(SIGNATURE);
  expect(bytes.subarray(12, 16).toString("latin1")).toBe("IHDR");
  const width = bytes.readUInt32BE(16);
  const height = bytes.readUInt32BE(20);
  const depth = bytes[24];
  const colourType = bytes[25];
  const chunks = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    if (bytes.subarray(at + 4, at + 8).toString("latin1") === "IDAT")
      chunks.push(bytes.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(chunks));
  // Rows whose alpha bytes are all zero after filtering are clear rows (or
  // rows equal to the one above); enough to tell a drawn image from an empty one.
  const stride = width * 4 + 1;
  let drawnRows = 0;
  for (let y = 0; y < height; y++) {
    const row = raw.subarray(y * stride + 1, (y + 1) * stride);
    if (row.some((v, i) => i % 4 === 3 && v !== 0)) drawnRows++;
  }
  return { width, height, depth, colourType, drawnRows };
}

describe("rendered images", () => {
  it.each(FIGURE_IDS)("thumbnail of %s is a square RGBA PNG of 256 to 400 pixels", (id) => {
    const png = readPng(paths.thumbnail(id));
    expect(png.width).toBe(png.height);
    expect(png.width).toBeGreaterThanOrEqual(256);
    expect(png.width).toBeLessThanOrEqual(400);
    expect([png.depth, png.colourType]).toEqual([8, 6]);
    expect(png.drawnRows / png.height).toBeGreaterThan(0.5);
  });

  it.each(BASE_IDS.filter((id) => id !== "kestu3-base"))(
    "accessory card of %s has its series' size",
    (id) => {
      const png = readPng(paths.accessory(id));
      if (id.startsWith("kestu-")) {
        expect([591, 592]).toContain(png.width);
        expect(png.height).toBe(887);
      } else {
        expect(png.width).toBeGreaterThanOrEqual(309);
        expect(png.width).toBeLessThanOrEqual(324);
        expect(png.height).toBeGreaterThanOrEqual(211);
        expect(png.height).toBeLessThanOrEqual(349);
      }
      expect([png.depth, png.colourType]).toEqual([8, 6]);
      expect(png.drawnRows / png.height).toBeGreaterThan(0.3);
    },
  );
});
