// Where each figure of a showcase stands, by layout and count.

export type ShowcaseLayoutId = "hero-steps" | "single-row" | "tiered-rows";

export interface Slot {
  x: number;
  y: number;
  z: number;
  scale: number;
  rotationY: number;
}

function rowPosition(k: number, n: number, spacing: number): number {
  return k * spacing - ((n - 1) * spacing) / 2;
}

/** Splits a figure index into its row (front holds the first ceil(n/2)), place and row length. */
function twoRows(index: number, n: number) {
  const frontLength = Math.ceil(n / 2);
  const front = index < frontLength;
  const k = front ? index : index - frontLength;
  const r = front ? frontLength : n - frontLength;
  return { front, k, r, c: k - (r - 1) / 2 };
}

function tieredRows(index: number, n: number): Slot {
  const { front, k, r, c } = twoRows(index, n);
  return {
    x: rowPosition(k, r, 0.62) + (front ? -0.08 : 0.08),
    y: front ? -0.38 : 0.38,
    z: 0,
    scale: 0.72,
    rotationY: c * -0.04 + (front ? 0.04 : -0.04),
  };
}

export function showcaseSlot(layout: string, index: number, n: number): Slot {
  const fromMiddle = index - (n - 1) / 2;
  if (layout === "tiered-rows" || (layout === "single-row" && n >= 5)) return tieredRows(index, n);
  if (layout === "single-row") {
    const four = n === 4;
    return {
      x: rowPosition(index, n, four ? 0.5 : 0.58),
      y: 0,
      z: Math.abs(fromMiddle) * 0.06,
      scale: four ? 0.78 : 0.88,
      rotationY: fromMiddle * -0.08,
    };
  }
  // "hero-steps" and anything unknown
  if (n <= 1) return { x: 0, y: 0, z: -0.06, scale: 1.04, rotationY: 0 };
  if (n <= 3) {
    return {
      x: rowPosition(index, n, n === 2 ? 0.58 : 0.62),
      y: 0,
      z: Math.abs(fromMiddle) * 0.05 - 0.06,
      scale: 0.96,
      rotationY: fromMiddle * -0.08,
    };
  }
  const { front, k, r, c } = twoRows(index, n);
  return {
    x: rowPosition(k, r, 0.56),
    y: front ? -0.32 : 0.44,
    z: 0,
    scale: 0.7,
    rotationY: c * -0.05,
  };
}
