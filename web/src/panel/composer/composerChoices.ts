// The composer's fixed lists and the rules that derive what it offers from the store's values.
import {
  catalogBases,
  catalogThemes,
  findCatalogFigure,
  mixedRoundsBaseId,
  type CatalogBase,
  type CatalogTheme,
} from "@/state/registry";
import { layoutIds, resolveLayoutForCount, type LayoutId } from "@/state/store";

export interface LayoutPreview {
  id: LayoutId;
  /** The rows of circles drawn on the card, top to bottom. */
  lines: readonly string[];
  /** Most figures the layout takes; null for no limit. */
  maxFigures: number | null;
}

export const layoutPreviews: readonly LayoutPreview[] = [
  { id: "hero-steps", lines: ["○ ○ ○", "○ ○ ○"], maxFigures: null },
  { id: "single-row", lines: ["○ ○ ○"], maxFigures: 4 },
  { id: "tiered-rows", lines: ["  ○ ○ ○", "○ ○ ○"], maxFigures: null },
];

/** A layout card is off while more figures are chosen than its layout holds. */
export function isLayoutDisabled(preview: LayoutPreview, selectedCount: number): boolean {
  return preview.maxFigures !== null && selectedCount > preview.maxFigures;
}

/** The bundled procedural stands, without "none" and the mix (which the round stands select). */
export function baseChoicesFrom(bases: readonly CatalogBase[]): CatalogBase[] {
  return bases.filter(
    (base) =>
      base.type === "procedural" &&
      base.delivery === "bundled" &&
      base.id !== "none" &&
      base.id !== mixedRoundsBaseId,
  );
}

export const composerBaseChoices: readonly CatalogBase[] = baseChoicesFrom(catalogBases);

/** How many stand cards the collapsed list shows. */
export const collapsedBaseCount = 3;

export function visibleBaseChoices<T>(choices: readonly T[], expanded: boolean): readonly T[] {
  return expanded ? choices : choices.slice(0, collapsedBaseCount);
}

/** Themes offered as one-click presets: those whose figures all exist. */
export function themeChoicesFrom(
  themes: readonly CatalogTheme[],
  figureExists: (id: string) => boolean,
): CatalogTheme[] {
  return themes.filter((theme) => theme.figureIds.every(figureExists));
}

// The catalogue's theme list already leaves out themes with unknown figures; the composer keeps the
// rule itself so that its buttons never name a figure the registry lacks.
export const composerThemeChoices: readonly CatalogTheme[] = themeChoicesFrom(
  catalogThemes,
  (id) => findCatalogFigure(id) !== undefined,
);

/** The layout whose name a preset row shows; ids of older versions resolve as the store does. */
export function presetLayoutId(layoutId: unknown, figureCount: number): LayoutId {
  if (typeof layoutId === "string" && (layoutIds as readonly string[]).includes(layoutId)) {
    return layoutId as LayoutId;
  }
  return resolveLayoutForCount(layoutId, figureCount);
}
