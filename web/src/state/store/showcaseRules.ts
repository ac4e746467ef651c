// Rules of the showcase arrangement, bases and backdrops, shared by the store and the settings loader.
import { catalogBackdrops, catalogBases, type CatalogBackdrop } from "../registry";
import { roundClamp, isNumber, type Range } from "./numeric";

export const layoutIds = ["hero-steps", "single-row", "tiered-rows"] as const;
export type LayoutId = (typeof layoutIds)[number];
export const defaultLayoutId: LayoutId = "hero-steps";

export const defaultStageScalesByLayout: Readonly<Record<LayoutId, number>> = {
  "hero-steps": 1.04,
  "single-row": 1,
  "tiered-rows": 1.04,
};
const otherLayoutStageScale = 1.1;

export const defaultShowcasePetIds: readonly string[] = [
  "zibbo-01",
  "zibbo-02",
  "zibbo-03",
  "zibbo-04",
  "zibbo-05",
  "zibbo-06",
];
export const maxShowcaseFigures = 6;
export const maxSavedPresets = 20;

export const defaultBaseId = "classic-round";
export const defaultShowcaseBaseId = "mixed-rounds";
export const defaultBackdropId = "transparent";
// Round procedural bases become the per-figure mix in a showcase.
const mixedShowcaseBaseIds = new Set(["classic-round", "acrylic-disk", "wooden-stage"]);

export const defaultBackgroundColor = "#1a1a2e";
export const defaultBackgroundGradientFrom = "#0a0a1a";
export const defaultBackgroundGradientTo = "#1a1a3e";

export type BackgroundMode = "transparent" | "solid" | "gradient";

const baseIds = new Set(catalogBases.map((base) => base.id));
const backdropIds = new Set(catalogBackdrops.map((backdrop) => backdrop.id));

export function isCatalogBaseId(id: unknown): id is string {
  return typeof id === "string" && baseIds.has(id);
}

export function isCatalogBackdropId(id: unknown): id is string {
  return typeof id === "string" && backdropIds.has(id);
}

export function normalizeBaseId(id: unknown, fallback = defaultBaseId): string {
  return isCatalogBaseId(id) && id !== "" ? id : fallback;
}

export function normalizeShowcaseBaseId(id: unknown, fallback = defaultShowcaseBaseId): string {
  if (typeof id !== "string" || id === "" || mixedShowcaseBaseIds.has(id)) return fallback;
  return normalizeBaseId(id, fallback);
}

export function normalizeBackdropId(id: unknown, fallback = defaultBackdropId): string {
  return isCatalogBackdropId(id) && id !== "" ? id : fallback;
}

function isLayoutId(id: unknown): id is LayoutId {
  return typeof id === "string" && (layoutIds as readonly string[]).includes(id);
}

/** A known layout for the number of figures: "series-wall" reads as "tiered-rows"; one row holds at most 4. */
export function resolveLayoutForCount(id: unknown, count: number): LayoutId {
  const named = id === "series-wall" ? "tiered-rows" : id;
  const layout = isLayoutId(named) ? named : defaultLayoutId;
  return layout === "single-row" && count > 4 ? "tiered-rows" : layout;
}

export function defaultStageScaleFor(layoutId: string): number {
  return isLayoutId(layoutId) ? defaultStageScalesByLayout[layoutId] : otherLayoutStageScale;
}

/** The stage scale last chosen for a layout, else its default, within the range. */
export function stageScaleForLayout(
  layoutId: string,
  scalesByLayout: Readonly<Record<string, number>>,
  range: Range,
): number {
  const stored = scalesByLayout[layoutId];
  return roundClamp(isNumber(stored) ? stored : defaultStageScaleFor(layoutId), range);
}

export interface BackdropFields {
  backdropId: string;
  backgroundMode: BackgroundMode;
  backgroundColor: string;
  backgroundGradientFrom: string;
  backgroundGradientTo: string;
}

export function backdropFields(id: string): BackdropFields {
  const backdrop: CatalogBackdrop =
    catalogBackdrops.find((entry) => entry.id === id) ?? (catalogBackdrops[0] as CatalogBackdrop);
  return {
    backdropId: backdrop.id,
    backgroundMode: backdrop.mode,
    backgroundColor: backdrop.color ?? defaultBackgroundColor,
    backgroundGradientFrom: backdrop.gradientFrom ?? defaultBackgroundGradientFrom,
    backgroundGradientTo: backdrop.gradientTo ?? defaultBackgroundGradientTo,
  };
}
