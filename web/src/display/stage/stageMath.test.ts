import { describe, expect, it } from "vitest";
import { stageLights } from "./lighting";
import { cameraPosition, defaultCameraDistance, polarAngle, effectiveDisplayMode } from "./camera";
import { autoRotationStep } from "./autoRotation";
import { rotateDrag, moveDrag, wheelGesture, type WheelState } from "./gestures";

describe("camera", () => {
  it("sits at (0, 0.54, 2.25) at the default distance", () => {
    const [x, y, z] = cameraPosition(polarAngle, defaultCameraDistance);
    expect(x).toBe(0);
    expect(y).toBeCloseTo(0.54, 5);
    expect(z).toBeCloseTo(2.25, 5);
  });

  it("uses the showcase only with two or more figures", () => {
    expect(effectiveDisplayMode("showcase", ["a"])).toBe("single");
    expect(effectiveDisplayMode("showcase", ["a", "b"])).toBe("showcase");
    expect(effectiveDisplayMode("single", ["a", "b"])).toBe("single");
  });
});

describe("lights", () => {
  it("soft matte has ambient, hemisphere and one softened key light", () => {
    const lights = stageLights("soft_matte", 1);
    expect(lights.map((l) => l.kind)).toEqual(["ambient", "hemisphere", "directional"]);
    expect(lights[0]!.intensity).toBeCloseTo(1.05 * 1.08);
    expect(lights[2]!.intensity).toBeCloseTo(0.26 * 0.55);
  });

  it("other finishes get the spot, three directionals and the back point light", () => {
    const lights = stageLights("original", 0.5);
    expect(lights.map((l) => l.kind)).toEqual([
      "ambient",
      "hemisphere",
      "spot",
      "directional",
      "directional",
      "directional",
      "point",
    ]);
    expect(lights[2]!.intensity).toBeCloseTo(1.05 * 0.86);
    expect(lights[6]!.intensity).toBeCloseTo(0.24 * 0.86);
  });
});

describe("auto-rotation", () => {
  it.each([
    [1 / 60, 0.3 / 60],
    [10, 0.01],
    [Number.NaN, 0],
    [-1, 0],
  ])("a frame step of %s turns by %s", (delta, expected) => {
    expect(autoRotationStep(delta)).toBeCloseTo(expected, 8);
  });
});

describe("gestures", () => {
  it("bounds tilt but not yaw", () => {
    expect(rotateDrag(0, 0.7, 1000, 100)).toEqual({ yaw: 10, tilt: 0.72 });
    expect(rotateDrag(0, -0.7, 0, -100).tilt).toBe(-0.72);
  });

  it("moves the stage within its range, y against the pointer", () => {
    expect(moveDrag(0, 0, 10, 10, [-1.2, 1.2])).toEqual({ x: 0.06, y: -0.06 });
    expect(moveDrag(1.19, 0, 100, 0, [-1.2, 1.2]).x).toBe(1.2);
  });

  const base: WheelState = {
    mode: "single",
    shift: false,
    deltaX: 0,
    deltaY: -100,
    stageScale: 1,
    stageScaleRange: [0.75, 1.8],
    cameraDistance: 2.3,
    windowSize: 1.98,
    windowSizeRange: [0.5, 2],
  };

  it.each([
    [{}, { kind: "windowSize", value: 2 }],
    [
      { deltaY: 100, windowSize: 0.52 },
      { kind: "windowSize", value: 0.5 },
    ],
    [
      { shift: true, mode: "showcase" as const, stageScale: 1.78 },
      { kind: "stageScale", value: 1.8 },
    ],
    [
      { shift: true, deltaY: 5000 },
      { kind: "cameraDistance", value: 4 },
    ],
    [{ deltaY: 0 }, { kind: "none" }],
    // Shift+wheel as WebKitGTK reports it: delta x alone.
    [
      { shift: true, deltaY: 0, deltaX: 44 },
      { kind: "cameraDistance", value: 2.388 },
    ],
    [
      { shift: true, deltaY: 0, deltaX: -44 },
      { kind: "cameraDistance", value: 2.212 },
    ],
    [
      { shift: true, mode: "showcase" as const, deltaY: 0, deltaX: -44 },
      { kind: "stageScale", value: 1.06 },
    ],
    [
      { shift: true, mode: "showcase" as const, deltaY: 0, deltaX: 44 },
      { kind: "stageScale", value: 0.94 },
    ],
    [{ deltaY: 0, deltaX: 44 }, { kind: "none" }],
  ])("wheel %o gives %o", (change, expected) => {
    const outcome = wheelGesture({ ...base, ...change });
    expect(outcome.kind).toBe(expected.kind);
    if ("value" in expected && "value" in outcome)
      expect(outcome.value).toBeCloseTo(expected.value as number);
  });
});
