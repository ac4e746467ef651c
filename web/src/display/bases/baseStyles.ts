import { clampNumber } from "../figure/placement";

export interface RarityStyle {
  color: string;
  segments: number;
  glowColor: string | null;
  sparkles: boolean;
  halo: boolean;
}

export const rarityStyles: Record<string, RarityStyle> = {
  N: { color: "#d8d3c8", segments: 32, glowColor: null, sparkles: false, halo: false },
  R: { color: "#c7d5ee", segments: 32, glowColor: "#4488ff", sparkles: false, halo: false },
  SR: { color: "#b8cce8", segments: 6, glowColor: "#66aaff", sparkles: true, halo: false },
  SSR: { color: "#d7bd66", segments: 8, glowColor: "#ffcc44", sparkles: true, halo: false },
  UR: { color: "#c6a4dd", segments: 8, glowColor: "#cc66ff", sparkles: true, halo: true },
};

/** Any other rarity (such as "LOCAL" of custom figures) is drawn as N. */
export function rarityStyle(rarity: string | undefined): RarityStyle {
  return (
    (rarity !== undefined && Object.hasOwn(rarityStyles, rarity)
      ? rarityStyles[rarity]
      : undefined) ?? rarityStyles.N!
  );
}

export interface ModelBaseConfig {
  displayScale: number;
  rotation: [number, number, number];
  offset: [number, number, number];
}

const modelBaseIds = [
  "kestu3-base",
  ...[1, 2, 3, 4, 5, 6].map((i) => `kestu-base-0${i}`),
  ...[1, 2, 3, 4, 5, 6].map((i) => `zibbo-base-0${i}`),
];

export const modelBaseConfigs: Record<string, ModelBaseConfig> = Object.fromEntries(
  modelBaseIds.map((id) => [
    id,
    { displayScale: id === "kestu3-base" ? 1 : 1.18, rotation: [0, 0, 0], offset: [0, 0, 0] },
  ]),
);

export function isModelBaseId(id: string): boolean {
  return Object.hasOwn(modelBaseConfigs, id);
}

/** The size unit u and radius multiplier rm of a base. */
export function baseUnits(scale: number, baseRadius: unknown) {
  return { u: Math.max(scale * 5, 0.35), rm: clampNumber(baseRadius, 1, 0.55, 2.4) };
}

export function classicRoundDimensions(scale: number, baseRadius: unknown) {
  const { u, rm } = baseUnits(scale, baseRadius);
  return {
    u,
    rm,
    height: Math.max(0.08 * u, 0.06),
    topRadius: 0.46 * u * rm,
    bottomRadius: 0.5 * u * rm,
  };
}

export function proceduralDimensions(scale: number, baseRadius: unknown) {
  const { u, rm } = baseUnits(scale, baseRadius);
  return { u, rm, width: 0.95 * u * rm, depth: 0.85 * u * rm, thickness: Math.max(0.09 * u, 0.06) };
}
