// The address under which the page can read a local file that a command named by its absolute
// path. The host serves it only inside the asset scope. A host may name another base for the
// asset scheme (the page-test harness serves local files over http).
const defaultAssetBase = "asset://localhost/";

declare global {
  interface Window {
    __KESTU_ASSET_BASE__?: string;
  }
}

export function convertFileSrc(absolutePath: string): string {
  const base =
    (typeof window !== "undefined" ? window.__KESTU_ASSET_BASE__ : undefined) ?? defaultAssetBase;
  return `${base}${encodeURIComponent(absolutePath)}`;
}
