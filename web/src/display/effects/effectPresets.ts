// Particle effect modes, intensities and the fixed pseudo-random layout of their particles.
import type { EffectiveMode } from "../stage/camera";

export type EffectMode =
  "stardust" | "soft-halo" | "floating-motes" | "moon-trail" | "display-glow";
export type EffectIntensity = "subtle" | "standard" | "prominent";

export interface IntensityPreset {
  count: number;
  opacity: number;
  scale: number;
  speed: number;
}

export const intensityPresets: Record<EffectIntensity, IntensityPreset> = {
  subtle: { count: 18, opacity: 0.36, scale: 0.9, speed: 0.22 },
  standard: { count: 34, opacity: 0.54, scale: 1.06, speed: 0.34 },
  prominent: { count: 54, opacity: 0.72, scale: 1.2, speed: 0.5 },
};

export function intensityPreset(intensity: string): IntensityPreset {
  return (
    (intensityPresets as Record<string, IntensityPreset>)[intensity] ?? intensityPresets.standard
  );
}

export const modeColors: Record<EffectMode, string> = {
  "moon-trail": "#98C7FF",
  "floating-motes": "#7BC8A8",
  "soft-halo": "#F5D7A7",
  "display-glow": "#F4C77B",
  stardust: "#D8C8FF",
};

export const selfRotation: Record<EffectMode, number> = {
  "floating-motes": 0.014,
  stardust: 0.018,
  "display-glow": 0.01,
  "moon-trail": 0.008,
  "soft-halo": 0.006,
};

export function resolveEffectMode(
  mode: string,
  effectiveMode: EffectiveMode,
  currentId: string | null | undefined,
  showcaseIds: readonly string[],
): EffectMode {
  if (mode !== "auto") return mode as EffectMode;
  const id = effectiveMode === "showcase" ? showcaseIds[0] : currentId;
  if (id?.startsWith("zibbo-")) return "stardust";
  if (id?.startsWith("vorrith-")) return "floating-motes";
  if (id?.startsWith("nimbrel-")) return "moon-trail";
  if (id?.startsWith("kestu")) return "display-glow";
  return effectiveMode === "showcase" ? "stardust" : "display-glow";
}

/** The fractional part of sin(12.9898 k) x 43758.5453, always in [0, 1). */
export function hash01(k: number): number {
  const x = Math.sin(12.9898 * k) * 43758.5453;
  return x - Math.floor(x);
}

type Kind = "ring" | "glow" | "dust";

function kindOf(mode: EffectMode): Kind {
  if (mode === "soft-halo" || mode === "moon-trail") return "ring";
  if (mode === "display-glow") return "glow";
  return "dust";
}

const fieldShapes: Record<Kind, Record<EffectiveMode, { R: number; H: number; D: number }>> = {
  ring: { single: { R: 0.42, H: 0.22, D: 0.14 }, showcase: { R: 1.25, H: 0.42, D: 0.26 } },
  glow: { single: { R: 0.58, H: 0.54, D: 0.14 }, showcase: { R: 1.65, H: 0.74, D: 0.24 } },
  dust: { single: { R: 0.85, H: 0.82, D: 0.24 }, showcase: { R: 1.95, H: 1.1, D: 0.42 } },
};

/** Particle positions (x, y, z per particle) of a field; the same inputs give the same field. */
export function particlePositions(
  mode: EffectMode,
  effectiveMode: EffectiveMode,
  count: number,
): Float32Array {
  const kind = kindOf(mode);
  const { R, H, D } = fieldShapes[kind][effectiveMode];
  const out = new Float32Array(count * 3);
  for (let x = 0; x < count; x++) {
    const a = (2 * Math.PI * x) / count;
    const f = 0.42 + 0.58 * hash01(x + 3);
    const e = hash01(x + 41);
    const j = hash01(x + 79) - 0.5;
    let v: number;
    if (kind === "ring") v = -0.5 + hash01(x + 131);
    else if (kind === "glow") v = -0.42 + 0.84 * hash01(x + 151);
    else if (e < 0.22) v = -0.5 + 0.18 * hash01(x + 113);
    else if (e > 0.78) v = 0.32 + 0.18 * hash01(x + 127);
    else v = -0.26 + 0.52 * hash01(x + 139);
    out[x * 3] = Math.cos(a) * R * f;
    out[x * 3 + 1] = v * H + (mode === "floating-motes" ? 0.08 * hash01(x + 17) : 0);
    out[x * 3 + 2] = Math.sin(a) * D * f + 0.35 * j * D;
  }
  return out;
}

/** The particle field(s) a resolved mode draws: count, size, colour and opacity. */
export function effectFields(mode: EffectMode, effectiveMode: EffectiveMode, p: IntensityPreset) {
  switch (mode) {
    case "floating-motes":
      return {
        count: Math.max(14, Math.round(0.68 * p.count)),
        size: 0.052,
        color: modeColors[mode],
        opacity: 0.94 * p.opacity,
      };
    case "stardust":
      return {
        count: Math.max(20, Math.round(0.9 * p.count)),
        size: 0.042,
        color: modeColors[mode],
        opacity: 0.94 * p.opacity,
      };
    case "moon-trail":
      return {
        count: Math.max(8, Math.round(0.34 * p.count)),
        size: 0.032,
        color: "#98C7FF",
        opacity: 0.5 * p.opacity,
      };
    case "soft-halo":
      return {
        count: Math.max(8, Math.round(0.35 * p.count)),
        size: 0.03,
        color: "#F5D7A7",
        opacity: 0.55 * p.opacity,
      };
    case "display-glow":
      return {
        count: Math.max(14, Math.round(0.55 * p.count)),
        size: effectiveMode === "single" ? 0.044 : 0.052,
        color: "#FFD783",
        opacity: Math.min(0.95, 1.08 * p.opacity),
      };
  }
}
