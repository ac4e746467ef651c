// The front-end shapes of the catalogue and the lists derived from it, built once when the script loads.
import { catalogue } from "../catalogue";
import type {
  AccessoryRecord,
  BackdropRecord,
  BaseRecord,
  FigureRecord,
  ThemeRecord,
} from "../catalogue";
import type { DisplayConfig } from "../customFigureRecord";

export const defaultThumbnailEmoji = "手办";
/** The showcase base id that means: choose a procedural base per figure. */
export const mixedRoundsBaseId = "mixed-rounds";

export type CatalogDelivery = "bundled" | "downloadable";

export interface CatalogFigure {
  id: string;
  name: string;
  rarity: string;
  description: string | null;
  model_path: string;
  animations: Record<string, string>;
  display_config: DisplayConfig | null;
  thumbnail_emoji: string;
  thumbnail_path: string;
  delivery: CatalogDelivery;
  download_path?: string;
  asset_version?: string;
  sha256?: string;
  bytes?: number;
}

export interface CatalogBase {
  id: string;
  name: string;
  description: string;
  swatch: string;
  type: string;
  delivery: CatalogDelivery;
}

export interface CatalogBackdrop {
  id: string;
  mode: "transparent" | "gradient" | "solid";
  color?: string;
  gradientFrom?: string;
  gradientTo?: string;
}

export interface CatalogTheme {
  id: string;
  name: string;
  description: string;
  figureIds: string[];
  baseId: string;
  backdropId: string;
}

export interface CatalogAccessory {
  id: string;
  seriesId: string;
  name: string;
  description: string;
  imagePath: string;
  swatch: string;
  modelBaseId: string;
  downloadPath?: string;
  assetVersion?: string;
  sha256?: string;
  bytes?: number;
}

// The mappers accept rows with any field missing, as a hand-edited catalogue might have them.
type Loose<T> = { [K in keyof T]?: T[K] | null };

function deliveryOf(value: unknown): CatalogDelivery {
  return value === "downloadable" ? "downloadable" : "bundled";
}

export function withOptional<T extends object, K extends string, V>(
  target: T,
  key: K,
  value: V | undefined | null,
) {
  if (value !== undefined && value !== null) Object.assign(target, { [key]: value });
}

export function toCatalogFigure(
  row: Loose<FigureRecord> & { id: string; name: string; rarity: string },
): CatalogFigure {
  const figure: CatalogFigure = {
    id: row.id,
    name: row.name,
    rarity: row.rarity,
    description: row.description ?? null,
    model_path: row.model_path ?? "",
    animations: row.animations ?? {},
    display_config: row.display_config ?? null,
    thumbnail_emoji: row.thumbnail_emoji || defaultThumbnailEmoji,
    thumbnail_path: row.thumbnail_path ?? "",
    delivery: deliveryOf(row.delivery),
  };
  withOptional(figure, "download_path", row.download_path);
  withOptional(figure, "asset_version", row.asset_version);
  withOptional(figure, "sha256", row.sha256);
  withOptional(figure, "bytes", row.bytes);
  return figure;
}

export function toCatalogBase(row: Loose<BaseRecord> & { id: string; name: string }): CatalogBase {
  return {
    id: row.id,
    name: row.name,
    description: row.description || "",
    swatch: row.swatch || "#D8D3C8",
    type: row.type ?? "procedural",
    delivery: deliveryOf(row.delivery),
  };
}

export function toCatalogBackdrop(row: Loose<BackdropRecord> & { id: string }): CatalogBackdrop {
  const backdrop: CatalogBackdrop = { id: row.id, mode: row.type ?? "transparent" };
  withOptional(backdrop, "color", row.color);
  withOptional(backdrop, "gradientFrom", row.gradientFrom);
  withOptional(backdrop, "gradientTo", row.gradientTo);
  return backdrop;
}

export function toCatalogTheme(
  row: Loose<ThemeRecord> & { id: string; name: string },
): CatalogTheme {
  return {
    id: row.id,
    name: row.name,
    description: row.description ?? "",
    figureIds: [...(row.figures ?? [])],
    baseId: row.base ?? "",
    backdropId: row.backdrop ?? "",
  };
}

export function toCatalogAccessory(row: Loose<AccessoryRecord> & { id: string }): CatalogAccessory {
  const accessory: CatalogAccessory = {
    id: row.id,
    seriesId: row.series_id ?? "",
    name: row.name ?? "",
    description: row.description ?? "",
    imagePath: row.image_path ?? "",
    swatch: row.swatch ?? "",
    modelBaseId: row.model_base_id ?? "",
  };
  withOptional(accessory, "downloadPath", row.download_path);
  withOptional(accessory, "assetVersion", row.asset_version);
  withOptional(accessory, "sha256", row.sha256);
  withOptional(accessory, "bytes", row.bytes);
  return accessory;
}

export const catalogFigures: readonly CatalogFigure[] = catalogue.figures.map(toCatalogFigure);
export const catalogBases: readonly CatalogBase[] = catalogue.bases.map(toCatalogBase);
export const catalogBackdrops: readonly CatalogBackdrop[] =
  catalogue.backdrops.map(toCatalogBackdrop);

const figureIds = new Set(catalogFigures.map((figure) => figure.id));
const baseIds = new Set(catalogBases.map((base) => base.id));

/** Themes whose figures all exist in the catalogue. */
export const catalogThemes: readonly CatalogTheme[] = catalogue.themes
  .map(toCatalogTheme)
  .filter((theme) => theme.figureIds.every((id) => figureIds.has(id)));

export const mixedBaseIds: readonly string[] =
  catalogue.showcaseMixedBaseIds.length > 0
    ? [...catalogue.showcaseMixedBaseIds]
    : catalogBases.map((base) => base.id).filter((id) => id !== "none" && id !== mixedRoundsBaseId);

/** Accessories whose model base is absent or a catalogue base. */
export const catalogAccessories: readonly CatalogAccessory[] = catalogue.accessories
  .map(toCatalogAccessory)
  .filter((accessory) => !accessory.modelBaseId || baseIds.has(accessory.modelBaseId));

/** Asset id -> the version a downloaded copy must carry to count as current. */
export const expectedAssetVersions: Readonly<Record<string, string>> = (() => {
  const versions: Record<string, string> = {};
  for (const figure of catalogFigures) {
    if (figure.delivery === "downloadable" && figure.asset_version !== undefined) {
      versions[figure.id] = figure.asset_version;
    }
  }
  for (const accessory of catalogAccessories) {
    if (accessory.modelBaseId && accessory.assetVersion !== undefined) {
      versions[accessory.modelBaseId] = accessory.assetVersion;
    }
  }
  return versions;
})();
