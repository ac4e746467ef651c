// The library page's download state: the cached set read once when the page opens, and the
// download procedure its cards start.
import { useCallback, useEffect, useState } from "react";
import { errorText } from "@/shell";
import { recordModelDownload } from "@/state/modelDownloads";
import { expectedAssetVersions } from "@/state/registry";
import { downloadModelAsset, listCachedAssetIds } from "./modelCommands";
import {
  cachedLoaded,
  downloadFailed,
  downloadProgressed,
  downloadStarted,
  downloadSucceeded,
  errorDismissed,
  initialDownloadState,
  type LibraryDownloadState,
} from "./downloadState";

/** What a download needs to know about one asset, as the catalogue gives it. */
export interface AssetDownloadInfo {
  downloadPath?: string;
  assetVersion?: string | null;
  sha256?: string | null;
  bytes?: number | null;
}

export interface LibraryDownloads {
  state: LibraryDownloadState;
  startAssetDownload: (id: string, info: AssetDownloadInfo | undefined) => Promise<void>;
  dismissError: () => void;
}

export function useLibraryDownloads(missingMetadataText: string): LibraryDownloads {
  const [state, setState] = useState<LibraryDownloadState>(initialDownloadState);

  useEffect(() => {
    let open = true;
    void listCachedAssetIds(expectedAssetVersions).then((cached) => {
      if (open) setState((current) => cachedLoaded(current, cached));
    });
    return () => {
      open = false;
    };
  }, []);

  const startAssetDownload = useCallback(
    async (id: string, info: AssetDownloadInfo | undefined) => {
      if (!info?.downloadPath) {
        setState((current) => downloadFailed(current, id, missingMetadataText));
        return;
      }
      setState((current) => downloadStarted(current, id));
      try {
        await downloadModelAsset({
          assetId: id,
          downloadPath: info.downloadPath,
          version: info.assetVersion,
          sha256: info.sha256,
          bytes: info.bytes,
          onProgress: (progress) =>
            setState((current) => downloadProgressed(current, id, progress)),
        });
        // Also when the page has gone meanwhile: the display window may be showing this model.
        recordModelDownload(id);
        setState((current) => downloadSucceeded(current, id));
      } catch (reason) {
        setState((current) => downloadFailed(current, id, errorText(reason)));
      }
    },
    [missingMetadataText],
  );

  const dismissError = useCallback(() => setState(errorDismissed), []);

  return { state, startAssetDownload, dismissError };
}
