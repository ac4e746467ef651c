import { useEffect, useRef, useState } from "react";
import { convertFileSrc, invoke } from "@/shell";
import { logger } from "@/state/logger";
import { useModelDownloadStamp } from "@/state/modelDownloads";
import { forgetGltf } from "../figure/gltfLoading";
import { modelUrlCache } from "../figure/modelUrlCache";
import { modelBaseConfigs } from "./baseStyles";
import { ModelBase } from "./ModelBase";

// The download stamp each base file was last loaded anew for.
const reloadedFor = new Map<string, number>();

export interface ModelBaseLoaderProps {
  baseId: string;
  scale: number;
  baseRadius: unknown;
}

/**
 * Draws a downloadable model base when its file is on disk; a missing one is simply not drawn. A
 * download of the base that ends while it is shown makes it look again, past the address cache:
 * the file may have been missing or replaced.
 */
export function ModelBaseLoader({ baseId, scale, baseRadius }: ModelBaseLoaderProps) {
  const [address, setAddress] = useState<string | undefined>(() => modelUrlCache.get(baseId));
  const downloaded = useModelDownloadStamp(baseId);
  const lookedUp = useRef({ baseId, downloaded });

  useEffect(() => {
    const redownloaded =
      lookedUp.current.baseId === baseId && lookedUp.current.downloaded !== downloaded;
    lookedUp.current = { baseId, downloaded };
    const cached = redownloaded ? undefined : modelUrlCache.get(baseId);
    setAddress(cached);
    if (cached) return;
    let current = true;
    invoke<string | null>("get_local_model_path", { petId: baseId }).then(
      (path) => {
        if (!path) return;
        const url = convertFileSrc(path);
        // The loaded copy of a replaced file is stale: dropped once, by the first stand of the
        // base to hear of the download, so that all of them share the new load.
        if (redownloaded && reloadedFor.get(url) !== downloaded) {
          reloadedFor.set(url, downloaded);
          forgetGltf(url);
        }
        modelUrlCache.set(baseId, url);
        if (current) setAddress(url);
      },
      (error: unknown) => logger.warn("Failed to locate model base", baseId, error),
    );
    return () => {
      current = false;
    };
  }, [baseId, downloaded]);

  const config = modelBaseConfigs[baseId];
  if (!address || !config) return null;
  return <ModelBase url={address} config={config} scale={scale} baseRadius={baseRadius} />;
}
