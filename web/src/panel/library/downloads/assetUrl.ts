// Download addresses on the official asset host.

/** The version sent with a download whose asset names none. */
export const defaultAssetVersion = "1.0";

/** The https origin of the official asset host, compiled in. */
export const assetBaseUrl = `https://${__OFFICIAL_ASSET_HOST__}`.replace(/\/+$/, "");

const absoluteAddress = /^https?:\/\//i;

/**
 * An absolute http(s) address is kept as it is (the host decides whether it may be fetched); any
 * other path is placed under the asset host, with exactly one "/" between them.
 */
export function buildAssetUrl(path: string, base: string = assetBaseUrl): string {
  if (absoluteAddress.test(path)) return path;
  if (!base) throw new Error("The official asset host is not configured");
  return `${base}${path.startsWith("/") ? "" : "/"}${path}`;
}
