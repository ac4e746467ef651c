// Numeric rules shared by the store's setters and the settings loader.

export type Range = readonly [number, number];

export function clamp(value: number, [min, max]: Range): number {
  return Math.min(max, Math.max(min, value));
}

/** Clamps to the range, then rounds to two decimals with halves going up (and no negative zero). */
export function roundClamp(value: number, range: Range): number {
  return Math.round(clamp(value, range) * 100) / 100 + 0;
}

export function round3(value: number): number {
  return Math.round(value * 1000) / 1000 + 0;
}

/** A JSON number (never NaN or infinite). */
export function isNumber(value: unknown): value is number {
  return typeof value === "number" && Number.isFinite(value);
}

export function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}
