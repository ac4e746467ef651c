// One update check: the manifest's version against the running one.
import type { Platform } from "@/panel/common/platform";
import { errorText } from "@/shell";
import { compareVersions } from "./versions";
import { fetchUpdateManifest, type UpdateManifest } from "./updateManifest";

export type UpdateResult =
  | { status: "available"; manifest: UpdateManifest }
  | { status: "current"; manifest: UpdateManifest }
  | { status: "error"; message: string };

export interface UpdateCheckOptions {
  currentVersion: string;
  platform?: Platform;
  manifestUrl?: string;
  /** Supplies the manifest in place of the network. */
  fetchManifest?: (platform: Platform, manifestUrl?: string) => Promise<UpdateManifest>;
}

/** Never throws: every failure becomes an "error" result with its message. */
export async function checkForUpdate(options: UpdateCheckOptions): Promise<UpdateResult> {
  const platform = options.platform ?? "windows";
  const fetchManifest = options.fetchManifest ?? fetchUpdateManifest;
  try {
    const manifest = await fetchManifest(platform, options.manifestUrl);
    const status =
      compareVersions(manifest.version, options.currentVersion) > 0 ? "available" : "current";
    return { status, manifest };
  } catch (error) {
    return { status: "error", message: errorText(error) };
  }
}
