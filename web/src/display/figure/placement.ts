// Placement constants shared by figures, bases and the import preview (scene units).
export const normalizedFigureSize = 5;
export const robustBoxMaxRatio = 0.78;
export const baseTopY = -0.42;
export const figureBaseGap = 0.012;
export const bobAmplitude = 0.01;

/** A finite number clamped into [min, max]; anything else gives the fallback. */
export function clampNumber(value: unknown, fallback: number, min: number, max: number): number {
  if (typeof value !== "number" || !Number.isFinite(value)) return fallback;
  return Math.min(max, Math.max(min, value));
}

/** Height of the floating motion at scene time t (seconds): between 0 and bobAmplitude. */
export function bobOffset(t: number): number {
  return ((Math.sin(1.5 * t) + 1) / 2) * bobAmplitude;
}
