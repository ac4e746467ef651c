// Camera of the stage: a fixed polar angle around the target, at a distance the wheel changes.

const reference = [0, 0.6, 2.5] as const;
export const referenceDistance = Math.hypot(...reference);
export const polarAngle = Math.acos(reference[1] / referenceDistance);
export const defaultCameraDistance = 0.9 * referenceDistance;
export const cameraTarget = [0, 0.05, 0] as const;
export const singleFieldOfView = 35;
export const showcaseZoom = 170;
export const cameraDistanceRange = [1.5, 4] as const;

export function cameraPosition(polar: number, distance: number): [number, number, number] {
  return [0, Math.cos(polar) * distance, Math.sin(polar) * distance];
}

export type EffectiveMode = "single" | "showcase";

export function effectiveDisplayMode(
  displayMode: string,
  showcasePetIds: readonly string[],
): EffectiveMode {
  return displayMode === "showcase" && showcasePetIds.length >= 2 ? "showcase" : "single";
}
