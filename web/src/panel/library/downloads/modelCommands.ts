// The library's calls of the native model commands: cached models, local model paths, downloads.
import { Channel } from "@/shell";
import { invoke } from "@/state/commands";
import { buildAssetUrl, defaultAssetVersion } from "./assetUrl";

/** One entry of `list_cached_models`. */
export interface CachedModel {
  assetId: string;
  version: string | null;
}

/** One message on a download's progress channel. */
export interface DownloadProgress {
  progress: number;
}

/**
 * Ids of the models on disk that are current: no version is expected for the id, or the copy's
 * version equals the expected one. A failed listing counts as nothing cached.
 */
export async function listCachedAssetIds(
  expectedVersions: Readonly<Record<string, string>> = {},
): Promise<Set<string>> {
  let models: CachedModel[];
  try {
    models = await invoke<CachedModel[]>("list_cached_models", {});
  } catch {
    return new Set();
  }
  const ids = new Set<string>();
  for (const model of Array.isArray(models) ? models : []) {
    const expected = Object.hasOwn(expectedVersions, model.assetId)
      ? expectedVersions[model.assetId]
      : undefined;
    if (!expected || model.version === expected) ids.add(model.assetId);
  }
  return ids;
}

/** The downloaded model file of an id, or null when there is none or the lookup fails. */
export async function getLocalModelPath(id: string): Promise<string | null> {
  try {
    return await invoke<string | null>("get_local_model_path", { petId: id });
  } catch {
    return null;
  }
}

export interface DownloadRequest {
  assetId: string;
  downloadPath: string;
  /** Left out: the default version is sent; null is sent as null. */
  version?: string | null;
  sha256?: string | null;
  bytes?: number | null;
  onProgress?: (progress: number) => void;
}

/** Downloads one model through the host; resolves with the installed path, rejects with the host's text. */
export async function downloadModelAsset(request: DownloadRequest): Promise<string> {
  const channel = new Channel<DownloadProgress>((message) => {
    if (request.onProgress && typeof message?.progress === "number") {
      request.onProgress(message.progress);
    }
  });
  try {
    return await invoke<string>("download_model_asset", {
      petId: request.assetId,
      url: buildAssetUrl(request.downloadPath),
      version: request.version === undefined ? defaultAssetVersion : request.version,
      expectedSha256: request.sha256,
      expectedBytes: request.bytes,
      onProgress: channel,
    });
  } finally {
    // The host sends every progress message before it answers.
    channel.close();
  }
}
