// Pure rules of the pointer and wheel gestures on the canvas.

export const yawPerPixel = 0.01;
export const tiltPerPixel = 0.006;
export const tiltLimit = 0.72;
export const stageMovePerPixel = 0.006;
export const windowSizeStep = 0.05;
export const stageScaleStep = 0.06;
export const cameraDistancePerDelta = 0.002;

export type Range = readonly [number, number] | { min: number; max: number };

function bounds(range: Range): [number, number] {
  return Array.isArray(range)
    ? [range[0], range[1]]
    : [(range as { min: number }).min, (range as { max: number }).max];
}

export function clampTo(value: number, range: Range): number {
  const [min, max] = bounds(range);
  return Math.min(max, Math.max(min, value));
}

export function rotateDrag(yaw: number, tilt: number, dx: number, dy: number) {
  return {
    yaw: yaw + yawPerPixel * dx,
    tilt: clampTo(tilt + tiltPerPixel * dy, [-tiltLimit, tiltLimit]),
  };
}

export function moveDrag(x: number, y: number, dx: number, dy: number, range: Range) {
  return {
    x: clampTo(x + stageMovePerPixel * dx, range),
    y: clampTo(y - stageMovePerPixel * dy, range),
  };
}

/** +1 for wheel up (delta y not positive), -1 for wheel down. A wheel without vertical movement gives 0. */
export function wheelDirection(deltaY: number): -1 | 0 | 1 {
  if (deltaY === 0 || !Number.isFinite(deltaY)) return 0;
  return deltaY > 0 ? -1 : 1;
}

export type WheelOutcome =
  | { kind: "stageScale"; value: number }
  | { kind: "cameraDistance"; value: number }
  | { kind: "windowSize"; value: number }
  | { kind: "none" };

export interface WheelState {
  mode: "single" | "showcase";
  shift: boolean;
  deltaX: number;
  deltaY: number;
  stageScale: number;
  stageScaleRange: Range;
  cameraDistance: number;
  windowSize: number;
  windowSizeRange: Range;
}

/**
 * The wheel's movement that counts: delta y, except that with Shift held a notch may arrive as
 * delta x alone (WebKitGTK turns Shift+wheel into horizontal scrolling).
 */
export function wheelDelta(s: Pick<WheelState, "shift" | "deltaX" | "deltaY">): number {
  return s.shift && s.deltaY === 0 ? s.deltaX : s.deltaY;
}

export function wheelGesture(s: WheelState): WheelOutcome {
  const delta = wheelDelta(s);
  const direction = wheelDirection(delta);
  if (direction === 0) return { kind: "none" };
  if (s.shift && s.mode === "showcase") {
    return {
      kind: "stageScale",
      value: clampTo(s.stageScale + stageScaleStep * direction, s.stageScaleRange),
    };
  }
  if (s.shift) {
    return {
      kind: "cameraDistance",
      value: clampTo(s.cameraDistance + cameraDistancePerDelta * delta, [1.5, 4]),
    };
  }
  return {
    kind: "windowSize",
    value: clampTo(s.windowSize + windowSizeStep * direction, s.windowSizeRange),
  };
}
