import { useEffect, useState } from "react";
import { logger } from "@/state/logger";
import { FigureModel, type FigureAnimations } from "./FigureModel";
import { figureModelKind, modelLookup } from "./modelLocation";
import { takePrefetchedAddress } from "./figurePrefetch";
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
  const kind = figureModelKind(petId, sourceKind);
  const [address, setAddress] = useState<string | null>(null);

  useEffect(() => {
    setAddress(null);
    const lookup = modelLookup(kind, petId, fallbackModelPath);
    if (!lookup) return;
    const located = takePrefetchedAddress(lookup) ?? lookup.locate();
    if (typeof located === "string") {
      setAddress(located);
      return;
    }
    let current = true;
    located.then(
      (found) => {
        if (current) setAddress(found);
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
