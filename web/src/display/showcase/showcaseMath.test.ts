import { describe, expect, it } from "vitest";
import { showcaseSlot } from "./showcaseSlot";
import { assignMixedBases, fnv1a32 } from "./mixedBases";

const slots = (layout: string, n: number) =>
  Array.from({ length: n }, (_, i) => showcaseSlot(layout, i, n));

describe("showcase slots", () => {
  it("six in hero-steps stand in two rows of three", () => {
    const s = slots("hero-steps", 6);
    expect(s.map((p) => +p.x.toFixed(2))).toEqual([-0.56, 0, 0.56, -0.56, 0, 0.56]);
    expect(s.map((p) => p.y)).toEqual([-0.32, -0.32, -0.32, 0.44, 0.44, 0.44]);
    expect(s.every((p) => p.scale === 0.7)).toBe(true);
    expect(s.slice(0, 3).map((p) => p.rotationY + 0)).toEqual([0.05, 0, -0.05]);
  });

  it("four in single-row stand in one curved row", () => {
    const s = slots("single-row", 4);
    expect(s.map((p) => +p.x.toFixed(2))).toEqual([-0.75, -0.25, 0.25, 0.75]);
    expect(s.map((p) => +p.z.toFixed(2))).toEqual([0.09, 0.03, 0.03, 0.09]);
    expect(s.every((p) => p.scale === 0.78)).toBe(true);
  });

  it("five in single-row fall back to tiered rows", () => {
    expect(slots("single-row", 5)).toEqual(slots("tiered-rows", 5));
  });

  it("five in tiered-rows: three in front, two behind", () => {
    const s = slots("tiered-rows", 5);
    expect(s.map((p) => +p.x.toFixed(2))).toEqual([-0.7, -0.08, 0.54, -0.23, 0.39]);
    expect(s.map((p) => p.y)).toEqual([-0.38, -0.38, -0.38, 0.38, 0.38]);
  });

  it("lays out an unknown layout as hero-steps and one figure at the front", () => {
    expect(slots("nope", 3)).toEqual(slots("hero-steps", 3));
    expect(showcaseSlot("hero-steps", 0, 1)).toEqual({
      x: 0,
      y: 0,
      z: -0.06,
      scale: 1.04,
      rotationY: 0,
    });
  });
});

describe("mixed bases", () => {
  it("hashes with FNV-1a over code units", () => {
    expect(fnv1a32("")).toBe(2166136261);
    expect(fnv1a32("a")).toBe(3826002220);
  });

  const mixed = ["classic-round", "museum-plinth", "acrylic-disk", "wooden-stage"];

  it("deals the same stands to the same figures in the same order", () => {
    const ids = ["zibbo-01", "zibbo-02", "zibbo-03"];
    const first = assignMixedBases("mixed-rounds", ids, mixed);
    expect(first).toEqual(assignMixedBases("mixed-rounds", ids, mixed));
    expect(new Set(first).size).toBe(3);
    const kestu = ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"];
    const six = assignMixedBases("mixed-rounds", kestu, mixed);
    expect(six.slice(4)).toEqual(six.slice(0, 2));
  });

  it("passes another base through and falls back to classic-round without mixed stands", () => {
    expect(assignMixedBases("wooden-stage", ["a", "b"], mixed)).toEqual([
      "wooden-stage",
      "wooden-stage",
    ]);
    expect(assignMixedBases("mixed-rounds", ["a"], [])).toEqual(["classic-round"]);
  });
});
