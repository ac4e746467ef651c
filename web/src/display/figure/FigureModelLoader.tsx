import { useEffect, useRef, useState } from "react";
import { logger } from "@/state/logger";
import { useModelDownloadStamp } from "@/state/modelDownloads";
import { FigureModel, type FigureAnimations } from "./FigureModel";
import { figureModelKind, modelLookup } from "./modelLocation";
import { takePrefetchedAddress } from "./figurePrefetch";
import type { DisplayConfig } from "./displayConfig";
import { DrawnFigureMark } from "./drawnFigures";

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

/**
 * Finds the figure's model file through the host, then draws it. A download of the figure that
 * ends while it is shown makes it look again: the file may have been missing or replaced.
 */
export function FigureModelLoader(props: FigureModelLoaderProps) {
  const { petId, fallbackModelPath, sourceKind } = props;
  const kind = figureModelKind(petId, sourceKind);
  const downloaded = useModelDownloadStamp(petId);
  const lookedUp = useRef({ petId, downloaded });
  // The address with the figure and download it was found for: in the render that brings another
  // figure or download, before the lookup below starts, the last one's address is not this one's.
  const figureKey = [kind, petId, fallbackModelPath ?? "", downloaded].join(":");
  const [found, setFound] = useState<{ figureKey: string; address: string } | null>(null);
  const address = found?.figureKey === figureKey ? found.address : null;

  useEffect(() => {
    // Dropping the address first removes the drawn model, and with it the loaded file, before the
    // host answers: the file at the same address is then loaded anew.
    setFound(null);
    const redownloaded =
      lookedUp.current.petId === petId && lookedUp.current.downloaded !== downloaded;
    lookedUp.current = { petId, downloaded };
    const lookup = modelLookup(kind, petId, fallbackModelPath);
    if (!lookup) return;
    const located = (redownloaded ? undefined : takePrefetchedAddress(lookup)) ?? lookup.locate();
    if (typeof located === "string") {
      setFound({ figureKey, address: located });
      return;
    }
    let current = true;
    located.then(
      (where) => {
        if (current) setFound(where === null ? null : { figureKey, address: where });
      },
      (error: unknown) => {
        logger.error("Failed to load local model", error);
      },
    );
    return () => {
      current = false;
    };
  }, [kind, fallbackModelPath, petId, downloaded, figureKey]);

  if (!address) return null;
  return (
    <>
      <FigureModel
        modelPath={address}
        animations={props.animations}
        scale={props.scale}
        modelOffsetY={props.modelOffsetY}
        displayConfig={props.displayConfig}
        onClick={props.onClick}
      />
      <DrawnFigureMark figureId={petId} />
    </>
  );
}
