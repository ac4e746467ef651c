// Synchronous catalogue lookups; none fails, an unknown id gives no value or the stated fallback.
import {
  catalogBackdrops,
  catalogFigures,
  catalogThemes,
  type CatalogBackdrop,
  type CatalogFigure,
  type CatalogTheme,
  withOptional,
} from "./catalogShapes";

const figuresById = new Map(catalogFigures.map((figure) => [figure.id, figure]));

/** What the catalogue gives for a figure's download; absent fields stay absent. */
export interface FigureDownloadInfo {
  downloadPath: string;
  assetVersion?: string;
  sha256?: string;
  bytes?: number;
}

export function findCatalogFigure(id: string): CatalogFigure | undefined {
  return figuresById.get(id);
}

/** True only for a catalogue figure that ships with the application; custom and unknown ids are false. */
export function isBundledFigure(id: string): boolean {
  return findCatalogFigure(id)?.delivery === "bundled";
}

export function figureEmoji(id: string, fallback: string): string {
  return findCatalogFigure(id)?.thumbnail_emoji ?? fallback;
}

export function figureThumbnailPath(id: string): string | undefined {
  return findCatalogFigure(id)?.thumbnail_path;
}

export function figureDownloadInfo(id: string): FigureDownloadInfo | undefined {
  const figure = findCatalogFigure(id);
  if (!figure?.download_path) return undefined;
  const info: FigureDownloadInfo = { downloadPath: figure.download_path };
  withOptional(info, "assetVersion", figure.asset_version);
  withOptional(info, "sha256", figure.sha256);
  withOptional(info, "bytes", figure.bytes);
  return info;
}

/** The backdrop with that id, else the first one ("transparent"). */
export function findBackdrop(id: string): CatalogBackdrop {
  return (
    catalogBackdrops.find((backdrop) => backdrop.id === id) ??
    (catalogBackdrops[0] as CatalogBackdrop)
  );
}

/** The theme with that id, else the first one ("mini-gallery"). */
export function findTheme(id: string): CatalogTheme {
  return catalogThemes.find((theme) => theme.id === id) ?? (catalogThemes[0] as CatalogTheme);
}
