import type { CustomFigureRecord, DisplayConfig } from "../customFigureRecord";

export type PetSourceKind = "bundled" | "downloadable" | "custom";

/** One displayable figure, from the catalogue or the user's own, as the registry and the store hold it. */
export interface PetRecord {
  id: string;
  name: string;
  /** "N", "R" or "SR"; "LOCAL" for a custom figure. */
  rarity: string;
  /** The catalogue model path; empty for a custom figure. */
  modelPath: string;
  animations: Record<string, string>;
  displayConfig: DisplayConfig | null;
  description?: string;
  /** How the display window finds the model file; absent means: decide with `isBundledFigure`. */
  sourceKind?: PetSourceKind;
  thumbnailPath?: string;
  customRecord?: CustomFigureRecord;
}
