// The committed digest listing must describe exactly the files beside it.
import { describe, expect, it } from "vitest";
import { computeDigests, readDigests } from "./digests.mjs";
import { FIGURE_IDS, BASE_IDS, ZIBBO_IDS, paths, figureModelPath } from "./layout.mjs";

describe("digest listing", () => {
  const listed = readDigests();

  it("lists every file under asset-host/ and resources/models/ with its current size and digest", () => {
    expect(listed).toEqual(computeDigests());
  });

  it("writes each digest as 64 lower-case hexadecimal digits and each size as a positive integer", () => {
    for (const entry of Object.values(listed)) {
      expect(entry.sha256).toMatch(/^[0-9a-f]{64}$/);
      expect(Number.isInteger(entry.bytes) && entry.bytes > 0).toBe(true);
    }
  });

  it("covers every figure, web variant and stand the catalogue downloads or ships", () => {
    const wanted = [
      ...FIGURE_IDS.map(figureModelPath),
      ...ZIBBO_IDS.map(paths.webVariant),
      ...BASE_IDS.map(paths.base),
    ];
    expect(wanted.filter((p) => !(p in listed))).toEqual([]);
  });
});
