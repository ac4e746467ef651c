// Fixed values and small rules of the import wizard.
import type { DisplayConfig } from "@/state/customFigureRecord";
import type { CustomGlbInspection } from "@/state/commands";

/** Files above 150 MiB are copied only after the user confirms. */
export const largeFileThresholdBytes = 150 * 1024 * 1024;

export const nameMaxLength = 80;
export const descriptionMaxLength = 1000;

export const defaultImportDisplayConfig: Readonly<DisplayConfig> = Object.freeze({
  display_scale: 1,
  vertical_offset: 0,
  horizontal_offset_x: 0,
  depth_offset_z: 0,
  default_rotation_y: 0,
  material_finish: "original",
});

export type PreviewSliderKey = "display_scale" | "vertical_offset" | "default_rotation_y";
export type PreviewSliderLabel = "scale" | "verticalOffset" | "rotation";

export interface PreviewSlider {
  key: PreviewSliderKey;
  label: PreviewSliderLabel;
  min: number;
  max: number;
  step: number;
}

export const previewSliders: readonly PreviewSlider[] = [
  { key: "display_scale", label: "scale", min: 0.35, max: 2.5, step: 0.05 },
  { key: "vertical_offset", label: "verticalOffset", min: -1, max: 1, step: 0.02 },
  { key: "default_rotation_y", label: "rotation", min: -3.14, max: 3.14, step: 0.05 },
];

/** The name proposed for a chosen file: its last path component without ".glb", at most 80 units. */
export function proposedFigureName(path: string): string {
  const fileName = path.split(/[/\\]/).pop() ?? "";
  return fileName.replace(/\.glb$/i, "").slice(0, nameMaxLength);
}

export function isLargeFile(bytes: number): boolean {
  return bytes > largeFileThresholdBytes;
}

/** Whether the inspection lets the user go on to copying. */
export function allowsCopy(inspection: CustomGlbInspection): boolean {
  return inspection.classification !== "invalid" && inspection.classification !== "unsupported";
}

/** A slider's value as the form shows it: two decimals, 0 when missing. */
export function sliderValueText(value: unknown): string {
  return (typeof value === "number" && Number.isFinite(value) ? value : 0).toFixed(2);
}

/** The inspection's size in MiB with one decimal. */
export function sizeInMiB(bytes: number): string {
  return `${(bytes / 1024 / 1024).toFixed(1)} MiB`;
}
