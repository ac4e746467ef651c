import { clampNumber } from "./placement";

export type DisplayConfig = Record<string, unknown>;

export const materialFinishDefaults = {
  warmth: 0,
  saturation: 0.02,
  brightness: 0.13,
  roughness: 0.92,
  metalness: 0,
  envIntensity: 0.28,
} as const;

/** The display keys of a figure's configuration, each read with its fallback and range. */
export function readDisplayConfig(config: DisplayConfig | null | undefined) {
  const c = config ?? {};
  const rotation = c.default_rotation_y;
  return {
    displayScale: clampNumber(c.display_scale, 1, 0.35, 2.5),
    horizontalOffsetX: clampNumber(c.horizontal_offset_x, 0, -1, 1),
    verticalOffset: clampNumber(c.vertical_offset, 0, -1, 1),
    depthOffsetZ: clampNumber(c.depth_offset_z, 0, -1, 1),
    baseRadius: clampNumber(c.base_radius, 1, 0.55, 2.4),
    defaultRotationY: typeof rotation === "number" && Number.isFinite(rotation) ? rotation : 0,
  };
}

/** The finish keys of a configuration, each read with its fallback and range. */
export function readFinishConfig(config: DisplayConfig | null | undefined) {
  const c = config ?? {};
  const d = materialFinishDefaults;
  return {
    finish: typeof c.material_finish === "string" ? c.material_finish : undefined,
    warmth: clampNumber(c.material_warmth, d.warmth, 0, 0.35),
    saturation: clampNumber(c.material_saturation, d.saturation, -0.2, 0.3),
    brightness: clampNumber(c.material_brightness, d.brightness, -0.1, 0.2),
    roughness: clampNumber(c.material_roughness, d.roughness, 0.18, 0.95),
    metalness: clampNumber(c.material_metalness, d.metalness, 0, 0.35),
    envIntensity: clampNumber(c.material_env_intensity, d.envIntensity, 0, 2.5),
    highlightSoftness: clampNumber(c.material_highlight_softness, 0, 0, 1),
  };
}

export interface OriginalMaterialSettings {
  envIntensity: number;
  ior: number;
}

/**
 * The configuration the display actually uses: the store decides the finish and the
 * highlight softness for every figure; "original" takes its env intensity and ior from the store.
 */
export function effectiveDisplayConfig(
  config: DisplayConfig | null | undefined,
  materialStyle: string,
  originalMaterialSettings: OriginalMaterialSettings,
  displayHighlightSoftness: number,
): DisplayConfig {
  const out: DisplayConfig = { ...(config ?? {}) };
  out.material_finish = materialStyle;
  if (materialStyle === "original") {
    const multiplier =
      typeof out.material_original_env_multiplier === "number"
        ? out.material_original_env_multiplier
        : 1;
    out.material_env_intensity = originalMaterialSettings.envIntensity * multiplier;
    out.material_ior = originalMaterialSettings.ior;
  }
  out.material_highlight_softness = displayHighlightSoftness;
  return out;
}

/** The inputs that force a rebuild of a figure: its scale and every material key. */
export function rebuildKey(config: DisplayConfig): string {
  const keys = Object.keys(config)
    .filter((k) => k === "display_scale" || k.startsWith("material_"))
    .sort();
  return JSON.stringify(keys.map((k) => [k, config[k]]));
}
