// The front end's client of the native commands. Every module calls the host through `invoke` with the
// command name and a camelCase arguments object; the custom-figure pages use the thin functions below,
// which hand back the command's promise as it is.
import { invoke } from "@/shell";
import type { CustomFigureRecord, DisplayConfig } from "./customFigureRecord";

export { invoke };

/** The one event the host emits: the custom-figure store changed (null payload). */
export const CUSTOM_FIGURES_CHANGED_EVENT = "custom-figures-changed";

export interface GlbCounts {
  scenes: number;
  nodes: number;
  meshes: number;
  primitives: number;
  accessors: number;
  materials: number;
  images: number;
  textures: number;
  animations: number;
  triangles: number;
}

export type GlbClassification = "ready" | "warning" | "unsupported" | "invalid";

export interface CustomGlbInspection {
  classification: GlbClassification;
  bytes: number;
  assetVersion: string | null;
  generator: string | null;
  counts: GlbCounts | null;
  requiredExtensions: string[];
  usedExtensions: string[];
  unsupportedRequiredExtensions: string[];
  externalResources: string[];
  warnings: string[];
  errors: string[];
}

export interface PreparedImportResult {
  operationId: string;
  proposedId: string;
  sourceFileName: string;
  stagingModelPath: string;
  sha256: string;
  inspection: CustomGlbInspection;
  suggestedName: string | null;
  suggestedDescription: string | null;
  suggestedDisplayConfig: DisplayConfig | null;
}

/** What the user edits about a custom figure. */
export interface CustomFigureMetadata {
  name: string;
  description: string;
  displayConfig: DisplayConfig;
}

export function inspectCustomModelSource(sourcePath: string): Promise<CustomGlbInspection> {
  return invoke<CustomGlbInspection>("inspect_custom_model_source", { sourcePath });
}

export function importCustomModel(sourcePath: string): Promise<PreparedImportResult> {
  return invoke<PreparedImportResult>("import_custom_model", { sourcePath });
}

export function cancelCustomModelImport(operationId: string): Promise<null> {
  return invoke<null>("cancel_custom_model_import", { operationId });
}

export function saveCustomFigureMetadata(
  operationId: string,
  metadata: CustomFigureMetadata,
): Promise<CustomFigureRecord> {
  return invoke<CustomFigureRecord>("save_custom_figure_metadata", {
    operationId,
    name: metadata.name,
    description: metadata.description,
    displayConfig: metadata.displayConfig,
  });
}

export function updateCustomFigureMetadata(
  id: string,
  metadata: CustomFigureMetadata,
): Promise<CustomFigureRecord> {
  return invoke<CustomFigureRecord>("update_custom_figure_metadata", {
    id,
    name: metadata.name,
    description: metadata.description,
    displayConfig: metadata.displayConfig,
  });
}

/** The image goes over as a plain list of byte values, which the host reads as bytes. */
export function saveCustomFigureThumbnail(
  id: string,
  data: Uint8Array | readonly number[],
): Promise<CustomFigureRecord> {
  return invoke<CustomFigureRecord>("save_custom_figure_thumbnail", { id, data: Array.from(data) });
}

export function listCustomFigures(): Promise<CustomFigureRecord[]> {
  return invoke<CustomFigureRecord[]>("list_custom_figures", {});
}

export function getCustomThumbnailPath(id: string): Promise<string | null> {
  return invoke<string | null>("get_custom_thumbnail_path", { id });
}

export async function deleteCustomFigure(id: string): Promise<void> {
  await invoke<null>("delete_custom_figure", { id });
}

export function revealCustomFigure(id: string): Promise<null> {
  return invoke<null>("reveal_custom_figure", { id });
}
