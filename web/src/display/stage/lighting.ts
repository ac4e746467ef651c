// Lights of the stage for a finish and the highlight softness h.

export const lightingPreset = {
  ambientBaseIntensity: 1.05,
  hemisphereSkyColor: "#fffaf0",
  hemisphereGroundColor: "#d8d1c6",
  hemisphereBaseIntensity: 0.88,
  keyLightPosition: [2.4, 3.2, 3.6] as const,
  keyLightBaseIntensity: 0.26,
  keyLightColor: "#fff8ee",
  keyLightSoftnessFactor: 0.45,
} as const;

type Vec3 = readonly [number, number, number];

export type StageLight =
  | { kind: "ambient"; intensity: number }
  | { kind: "hemisphere"; skyColor: string; groundColor: string; intensity: number }
  | { kind: "directional"; position: Vec3; color: string; intensity: number }
  | {
      kind: "spot";
      position: Vec3;
      color: string;
      intensity: number;
      angle: number;
      penumbra: number;
    }
  | { kind: "point"; position: Vec3; color: string; intensity: number };

export function stageLights(materialStyle: string, h: number): StageLight[] {
  const matte = materialStyle === "soft_matte";
  const p = lightingPreset;
  const lights: StageLight[] = [
    { kind: "ambient", intensity: (matte ? p.ambientBaseIntensity : 0.72) * (1 + 0.08 * h) },
    {
      kind: "hemisphere",
      skyColor: matte ? p.hemisphereSkyColor : "#ffffff",
      groundColor: matte ? p.hemisphereGroundColor : "#d8d0c4",
      intensity: (matte ? p.hemisphereBaseIntensity : 0.55) * (1 + 0.05 * h),
    },
  ];
  if (matte) {
    lights.push({
      kind: "directional",
      position: p.keyLightPosition,
      color: p.keyLightColor,
      intensity: p.keyLightBaseIntensity * (1 - p.keyLightSoftnessFactor * h),
    });
    return lights;
  }
  const k = 1 - 0.28 * h;
  lights.push(
    {
      kind: "spot",
      position: [0, 3, 2],
      color: "#fff5e6",
      intensity: 1.05 * k,
      angle: 0.46,
      penumbra: 0.62,
    },
    { kind: "directional", position: [3, 5, 4], color: "#ffffff", intensity: 1.15 * k },
    { kind: "directional", position: [-2, 2.5, 2], color: "#fff7ed", intensity: 0.52 * k },
    { kind: "directional", position: [0, 1.2, 3], color: "#ffffff", intensity: 0.4 * k },
    { kind: "point", position: [0, 1, -2], color: "#aaccff", intensity: 0.24 * k },
  );
  return lights;
}
