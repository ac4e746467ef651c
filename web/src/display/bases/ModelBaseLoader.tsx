import { useEffect, useState } from "react";
import { convertFileSrc, invoke } from "@/shell";
import { logger } from "@/state/logger";
import { modelUrlCache } from "../figure/modelUrlCache";
import { modelBaseConfigs } from "./baseStyles";
import { ModelBase } from "./ModelBase";

export interface ModelBaseLoaderProps {
  baseId: string;
  scale: number;
  baseRadius: unknown;
}

/** Draws a downloadable model base when its file is on disk; a missing one is simply not drawn. */
export function ModelBaseLoader({ baseId, scale, baseRadius }: ModelBaseLoaderProps) {
  const [address, setAddress] = useState<string | undefined>(() => modelUrlCache.get(baseId));

  useEffect(() => {
    const cached = modelUrlCache.get(baseId);
    setAddress(cached);
    if (cached) return;
    let current = true;
    invoke<string | null>("get_local_model_path", { petId: baseId }).then(
      (path) => {
        if (!path) return;
        const url = convertFileSrc(path);
        modelUrlCache.set(baseId, url);
        if (current) setAddress(url);
      },
      (error: unknown) => logger.warn("Failed to locate model base", baseId, error),
    );
    return () => {
      current = false;
    };
  }, [baseId]);

  const config = modelBaseConfigs[baseId];
  if (!address || !config) return null;
  return <ModelBase url={address} config={config} scale={scale} baseRadius={baseRadius} />;
}
