import { useEffect, useState } from "react";
import { convertFileSrc, invoke } from "@/shell";
import { isBundledFigure } from "@/state/registry";
import { logger } from "@/state/logger";
import { FigureModel, type FigureAnimations } from "./FigureModel";
import { isPlainLocalPath, modelPathCommand } from "./modelLocation";
import type { DisplayConfig } from "./displayConfig";

export interface FigureModelLoaderProps {
  petId: string;
  fallbackModelPath?: string;
  animations?: FigureAnimations;
  scale: number;
  modelOffsetY: number;
  displayConfig: DisplayConfig;
  sourceKind?: string;
  onClick?: () => void;
}

/** Finds the figure's model file through the host, then draws it. */
export function FigureModelLoader(props: FigureModelLoaderProps) {
  const { petId, fallbackModelPath, sourceKind } = props;
  const kind = sourceKind ?? (isBundledFigure(petId) ? "bundled" : "downloadable");
  const [address, setAddress] = useState<string | null>(null);

  useEffect(() => {
    setAddress(null);
    if (kind !== "custom" && isPlainLocalPath(fallbackModelPath)) {
      setAddress(convertFileSrc(fallbackModelPath));
      return;
    }
    const call = modelPathCommand(kind, petId);
    if (!call) return;
    let current = true;
    invoke<string | null>(call.command, call.args).then(
      (path) => {
        if (current) setAddress(path ? convertFileSrc(path) : null);
      },
      (error: unknown) => {
        logger.error("Failed to load local model", error);
      },
    );
    return () => {
      current = false;
    };
  }, [kind, fallbackModelPath, petId]);

  if (!address) return null;
  return (
    <FigureModel
      modelPath={address}
      animations={props.animations}
      scale={props.scale}
      modelOffsetY={props.modelOffsetY}
      displayConfig={props.displayConfig}
      onClick={props.onClick}
    />
  );
}
