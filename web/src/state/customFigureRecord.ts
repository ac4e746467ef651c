// One custom figure as the native custom-figure store answers it ("figure.json" and command answers).

/** A display configuration: a JSON object of per-figure display parameters (read and clamped by the stage). */
export type DisplayConfig = Record<string, unknown>;

export interface CustomFigureRecord {
  schemaVersion: number;
  id: string;
  name: string;
  description: string;
  sourceFileName: string;
  bytes: number;
  sha256: string;
  importedAt: string;
  updatedAt: string;
  displayConfig: DisplayConfig;
  thumbnailFile: string | null;
}
