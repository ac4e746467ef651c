import { describe, expect, it } from "vitest";
import {
  effectFields,
  hash01,
  intensityPresets,
  particlePositions,
  resolveEffectMode,
} from "./effectPresets";
import { rarityStyle, classicRoundDimensions, modelBaseConfigs } from "../bases/baseStyles";

describe("effect modes", () => {
  it.each([
    ["auto", "single", "zibbo-03", [], "stardust"],
    ["auto", "single", "kestu2", [], "display-glow"],
    ["auto", "single", "user-0b0e8a1c-5d1f-4c2a-9a55-1f2e3d4c5b6a", [], "display-glow"],
    ["auto", "showcase", "zibbo-01", ["vorrith-02", "zibbo-01"], "floating-motes"],
    ["auto", "showcase", null, [], "stardust"],
    ["moon-trail", "single", "zibbo-01", [], "moon-trail"],
  ] as const)("%s in %s with %s gives %s", (mode, effective, id, ids, expected) => {
    expect(resolveEffectMode(mode, effective, id, ids)).toBe(expected);
  });

  it("counts particles per mode and intensity", () => {
    expect(effectFields("stardust", "single", intensityPresets.subtle).count).toBe(20);
    expect(effectFields("floating-motes", "single", intensityPresets.prominent).count).toBe(37);
    expect(effectFields("stardust", "single", intensityPresets.prominent).count).toBe(49);
  });

  it("hash01 always lies in [0, 1)", () => {
    for (let k = -500; k < 500; k++) {
      const h = hash01(k);
      expect(h).toBeGreaterThanOrEqual(0);
      expect(h).toBeLessThan(1);
    }
  });

  it("gives identical fields for the same mode and count, scaled by the view", () => {
    expect(particlePositions("stardust", "single", 30)).toEqual(
      particlePositions("stardust", "single", 30),
    );
    const single = particlePositions("soft-halo", "single", 12);
    const showcase = particlePositions("soft-halo", "showcase", 12);
    expect(showcase[0]! / single[0]!).toBeCloseTo(1.25 / 0.42, 4);
  });
});

describe("bases", () => {
  it("draws other rarities as N", () => {
    expect(rarityStyle("LOCAL")).toEqual(rarityStyle("N"));
    expect(rarityStyle("SR").segments).toBe(6);
    expect(rarityStyle("UR").halo).toBe(true);
  });

  it("sizes the classic stand of the single view", () => {
    const d = classicRoundDimensions(0.13, 1);
    expect(d.topRadius).toBeCloseTo(0.299);
    expect(d.bottomRadius).toBeCloseTo(0.325);
    expect(d.height).toBeCloseTo(0.06);
    expect(classicRoundDimensions(0.13, 3).rm).toBe(2.4);
    expect(classicRoundDimensions(0.13, 0.2).rm).toBe(0.55);
  });

  it("has thirteen model bases", () => {
    expect(Object.keys(modelBaseConfigs)).toHaveLength(13);
    expect(modelBaseConfigs["kestu3-base"]!.displayScale).toBe(1);
    expect(modelBaseConfigs["zibbo-base-06"]!.displayScale).toBe(1.18);
  });
});
