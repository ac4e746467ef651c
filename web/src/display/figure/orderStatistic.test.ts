import { describe, expect, it } from "vitest";
import { selectNth } from "./orderStatistic";

function sortedCopy(values: Float64Array): Float64Array {
  return Float64Array.from(values).sort();
}

describe("selectNth", () => {
  const seeded = (seed: number) => () => {
    seed = (seed * 1103515245 + 12345) % 2147483648;
    return seed / 2147483648;
  };
  const random = seeded(7);
  const cases: [string, Float64Array][] = [
    ["random", Float64Array.from({ length: 1001 }, () => random() * 100 - 50)],
    ["few distinct values", Float64Array.from({ length: 500 }, () => Math.floor(random() * 4))],
    ["ascending", Float64Array.from({ length: 300 }, (_, i) => i)],
    ["descending", Float64Array.from({ length: 300 }, (_, i) => -i)],
    ["all equal", new Float64Array(64).fill(3)],
    ["infinities", Float64Array.from([5, -Infinity, 2, Infinity, 0, -Infinity, 9, 1])],
    ["one value", Float64Array.from([4])],
  ];

  it.each(cases)("finds every rank a sort finds: %s", (_, values) => {
    const sorted = sortedCopy(values);
    for (let k = 0; k < values.length; k += Math.max(1, Math.floor(values.length / 37))) {
      const work = Float64Array.from(values);
      expect(selectNth(work, k)).toBe(sorted[k]);
      for (let i = 0; i < k; i++) expect(work[i]).toBeLessThanOrEqual(work[k]!);
      for (let i = k + 1; i < work.length; i++) expect(work[i]).toBeGreaterThanOrEqual(work[k]!);
    }
  });

  it("selects a lower rank within the part before a higher one already selected", () => {
    const values = Float64Array.from({ length: 999 }, () => random());
    const sorted = sortedCopy(values);
    const high = selectNth(values, 970);
    expect(selectNth(values, 24, 970)).toBe(sorted[24]);
    expect(high).toBe(sorted[970]);
  });
});
