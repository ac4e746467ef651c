import { describe, expect, it } from "vitest";
import { assetBaseUrl, buildAssetUrl } from "./assetUrl";
import {
  assetActionLabel,
  assetAvailability,
  clampPercent,
  formatDownloadPercent,
  progressFillStyle,
  type AssetFacts,
} from "./availability";

describe("buildAssetUrl", () => {
  it("uses the official host over https without a trailing slash", () => {
    expect(assetBaseUrl).toBe(`https://${__OFFICIAL_ASSET_HOST__}`);
    expect(assetBaseUrl.endsWith("/")).toBe(false);
  });

  it.each([
    ["/static/pets/a/model.glb", "https://h.test/static/pets/a/model.glb"],
    ["static/pets/a/model.glb", "https://h.test/static/pets/a/model.glb"],
    ["https://other.test/x.glb", "https://other.test/x.glb"],
    ["HTTPS://other.test/x.glb", "HTTPS://other.test/x.glb"],
    ["Http://other.test/x.glb", "Http://other.test/x.glb"],
    ["ftp://other.test/x.glb", "https://h.test/ftp://other.test/x.glb"],
    ["", "https://h.test/"],
  ])("%j -> %j", (path, url) => {
    expect(buildAssetUrl(path, "https://h.test")).toBe(url);
  });

  it("throws for a relative path without a base, but keeps absolute addresses", () => {
    expect(() => buildAssetUrl("/a.glb", "")).toThrow();
    expect(buildAssetUrl("https://x.test/a.glb", "")).toBe("https://x.test/a.glb");
  });
});

describe("assetAvailability", () => {
  const none: AssetFacts = {
    delivery: "downloadable",
    cached: false,
    downloading: false,
    failed: false,
  };
  it.each<[Partial<AssetFacts>, string]>([
    [{}, "downloadable"],
    [{ delivery: "bundled" }, "ready"],
    [{ delivery: "bundled", failed: true }, "ready"],
    [{ delivery: "bundled", downloading: true }, "downloading"],
    [{ cached: true }, "ready"],
    [{ cached: true, failed: true }, "ready"],
    [{ cached: true, downloading: true }, "downloading"],
    [{ failed: true }, "failed"],
    [{ failed: true, downloading: true }, "downloading"],
  ])("%j is %s", (facts, expected) => {
    expect(assetAvailability({ ...none, ...facts })).toBe(expected);
  });
});

describe("labels and progress", () => {
  it("labels states in Chinese unless a table is given", () => {
    expect(
      (["ready", "downloadable", "downloading", "failed"] as const).map((s) => assetActionLabel(s)),
    ).toEqual(["显示", "下载", "下载中", "重试"]);
    const labels = { ready: "Show", downloadable: "Download", downloading: "…", failed: "Retry" };
    expect(assetActionLabel("failed", labels)).toBe("Retry");
  });

  it.each([
    [99.5, 100],
    [37.4, 37],
    [-3, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    [250, 100],
    [-0.2, 0],
  ])("clampPercent(%s) = %s", (value, percent) => {
    expect(Object.is(clampPercent(value), percent)).toBe(true);
  });

  it("fills the button up to the clamped percentage", () => {
    expect(progressFillStyle(42.6).background).toBe(
      "linear-gradient(90deg, #5FB3E8 43%, #9A938A 43%)",
    );
    expect(progressFillStyle(Number.NaN).background).toBe(
      "linear-gradient(90deg, #5FB3E8 0%, #9A938A 0%)",
    );
  });

  it("fills only the first placeholder of the template", () => {
    expect(formatDownloadPercent(12.7, "Downloading {percent}%")).toBe("Downloading 13%");
    expect(formatDownloadPercent(5, "{percent}/{percent}")).toBe("5/{percent}");
    expect(formatDownloadPercent(5, "no placeholder")).toBe("no placeholder");
  });
});
