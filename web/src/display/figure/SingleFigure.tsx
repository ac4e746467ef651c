import { usePetStore } from "@/state/store";
import { FigureModelLoader } from "./FigureModelLoader";
import { effectiveDisplayConfig } from "./displayConfig";

/** The current figure of the single view. */
export function SingleFigure() {
  const pet = usePetStore((s) => s.currentPet);
  const scale = usePetStore((s) => s.scale);
  const modelOffsetY = usePetStore((s) => s.modelOffsetY);
  const materialStyle = usePetStore((s) => s.materialStyle);
  const original = usePetStore((s) => s.originalMaterialSettings);
  const softness = usePetStore((s) => s.displayHighlightSoftness);
  if (!pet) return null;
  return (
    <FigureModelLoader
      petId={pet.id}
      fallbackModelPath={pet.modelPath}
      animations={pet.animations}
      scale={scale}
      modelOffsetY={modelOffsetY}
      displayConfig={effectiveDisplayConfig(pet.displayConfig, materialStyle, original, softness)}
      sourceKind={pet.sourceKind}
    />
  );
}
