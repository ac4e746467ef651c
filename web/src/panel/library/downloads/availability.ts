// What one asset's card shows, and the small formatting rules of its button.
import type { CSSProperties } from "react";

export type AssetAvailability = "ready" | "downloadable" | "downloading" | "failed";

export type AssetActionLabels = Readonly<Record<AssetAvailability, string>>;

export interface AssetFacts {
  delivery: "bundled" | "downloadable";
  cached: boolean;
  downloading: boolean;
  failed: boolean;
}

export function assetAvailability(facts: AssetFacts): AssetAvailability {
  if (facts.downloading) return "downloading";
  if (facts.delivery === "bundled" || facts.cached) return "ready";
  if (facts.failed) return "failed";
  return "downloadable";
}

const defaultActionLabels: AssetActionLabels = {
  ready: "显示",
  downloadable: "下载",
  downloading: "下载中",
  failed: "重试",
};

export function assetActionLabel(
  state: AssetAvailability,
  labels: AssetActionLabels = defaultActionLabels,
): string {
  return labels[state];
}

/** A whole percentage from 0 to 100; anything that is not a finite number is 0. */
export function clampPercent(value: number): number {
  if (!Number.isFinite(value)) return 0;
  return Math.min(100, Math.max(0, Math.round(value)));
}

/** A button background that is blue up to the progress and grey after it. */
export function progressFillStyle(value: number): CSSProperties {
  const percent = clampPercent(value);
  return { background: `linear-gradient(90deg, #5FB3E8 ${percent}%, #9A938A ${percent}%)` };
}

export function formatDownloadPercent(value: number, template: string): string {
  return template.replace("{percent}", () => String(clampPercent(value)));
}
