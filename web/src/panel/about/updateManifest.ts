// The release manifest on the official asset host: where it lives, what a valid one holds, and
// which installer addresses the page may open.
import type { Platform } from "@/panel/common/platform";

export const officialAssetHost: string = __OFFICIAL_ASSET_HOST__;

export interface UpdateNotes {
  zh?: string[];
  en?: string[];
}

export interface UpdateManifest {
  version: string;
  releaseDate: string;
  downloadUrl: string;
  installerFileName: string;
  sizeBytes: number;
  sha256?: string;
  notes?: UpdateNotes;
  platform?: string;
  target?: string;
}

export const updateManifestUrls = {
  macos: `https://${officialAssetHost}/releases/macos/latest.json`,
  windows: `https://${officialAssetHost}/releases/latest.json`,
} as const;

function manifestUrlFor(platform: Platform): string {
  return platform === "macos" ? updateManifestUrls.macos : updateManifestUrls.windows;
}

/** An installer address the page may hand to the browser: https, the official host, the platform's folder. */
export function isAllowedInstallerUrl(address: string, platform: Platform): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  // The URL parser lower-cases the host; the configured name may be written in any case.
  if (url.protocol !== "https:" || url.hostname !== officialAssetHost.toLowerCase()) return false;
  const [folder, extension] =
    platform === "windows" ? ["/releases/windows/", ".exe"] : ["/releases/macos/", ".dmg"];
  return url.pathname.startsWith(folder) && url.pathname.toLowerCase().endsWith(extension);
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === "object" && value !== null && !Array.isArray(value);
}

function textList(value: unknown): string[] | undefined {
  return Array.isArray(value) && value.every((item) => typeof item === "string")
    ? [...(value as string[])]
    : undefined;
}

function notesOf(value: unknown): UpdateNotes | undefined {
  if (!isRecord(value)) return undefined;
  const notes: UpdateNotes = {};
  const zh = textList(value.zh);
  const en = textList(value.en);
  if (zh) notes.zh = zh;
  if (en) notes.en = en;
  return notes;
}

/** Checks a parsed manifest for the platform; answers it reduced to the fields the page knows. */
export function validateUpdateManifest(value: unknown, platform: Platform): UpdateManifest {
  if (!isRecord(value)) throw new Error("Update manifest is not an object");
  const { version, releaseDate, downloadUrl, installerFileName, sizeBytes } = value;
  if (
    typeof version !== "string" ||
    typeof releaseDate !== "string" ||
    typeof downloadUrl !== "string" ||
    typeof installerFileName !== "string" ||
    typeof sizeBytes !== "number" ||
    !isAllowedInstallerUrl(downloadUrl, platform)
  ) {
    throw new Error("Update manifest is missing required fields");
  }
  if (platform === "macos" && (value.platform !== "macos" || value.target !== "macos-universal")) {
    throw new Error("macOS update manifest is missing Universal metadata");
  }
  return {
    version,
    releaseDate,
    downloadUrl,
    installerFileName,
    sizeBytes,
    sha256: typeof value.sha256 === "string" ? value.sha256 : undefined,
    notes: notesOf(value.notes),
    platform: typeof value.platform === "string" ? value.platform : undefined,
    target: typeof value.target === "string" ? value.target : undefined,
  };
}

/** Fetches the platform's manifest (or the one at `address`), bypassing every cache. */
export async function fetchUpdateManifest(
  platform: Platform,
  address: string = manifestUrlFor(platform),
): Promise<UpdateManifest> {
  const response = await fetch(`${address}?t=${Date.now()}`, { method: "GET", cache: "no-store" });
  if (!response.ok) throw new Error(`Update manifest request failed: ${response.status}`);
  const body: unknown = await response.json();
  return validateUpdateManifest(body, platform);
}
