import type { PetRecord } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { DisplayBase } from "../bases/DisplayBase";
import { FigureModelLoader } from "../figure/FigureModelLoader";
import { effectiveDisplayConfig } from "../figure/displayConfig";
import { showcaseSlot } from "./showcaseSlot";

export interface ShowcaseFigureProps {
  figure: PetRecord;
  index: number;
  count: number;
  displayScale: number;
  modelOffsetY: number;
  layoutId: string;
  baseId: string;
}

/** The nominal-size factor that makes every showcase figure show at display scale 1.1. */
export function nominalSizeFactor(
  displayConfig: Record<string, unknown> | null | undefined,
): number {
  const value = displayConfig?.display_scale;
  return typeof value === "number" && Number.isFinite(value) && value > 0 ? 1.1 / value : 1;
}

/** The stand a showcase figure gets: never a museum plinth, never one under a nimbrel. */
export function showcaseFigureBase(assigned: string, figureId: string): string {
  if (assigned === "none" || figureId.startsWith("nimbrel-")) return "none";
  if (assigned === "museum-plinth") return "classic-round";
  return assigned;
}

export function ShowcaseFigure({
  figure,
  index,
  count,
  displayScale,
  modelOffsetY,
  layoutId,
  baseId,
}: ShowcaseFigureProps) {
  const offset = usePetStore((s) => s.showcaseFigureOffsets[figure.id]);
  const rotation = usePetStore((s) => s.showcaseFigureRotations[figure.id]);
  const adjustment = usePetStore((s) => s.showcaseFigureScales[figure.id]);
  const materialStyle = usePetStore((s) => s.materialStyle);
  const original = usePetStore((s) => s.originalMaterialSettings);
  const softness = usePetStore((s) => s.displayHighlightSoftness);

  const slot = showcaseSlot(layoutId, index, count);
  const b = displayScale * slot.scale * (adjustment ?? 1) * nominalSizeFactor(figure.displayConfig);
  const base = showcaseFigureBase(baseId, figure.id);
  const baseScale = b * (base.startsWith("zibbo-base-") ? 0.68 : 0.8);
  return (
    <group
      position={[slot.x + (offset?.x ?? 0), slot.y, slot.z + (offset?.z ?? 0)]}
      rotation={[rotation?.x ?? 0, slot.rotationY + (rotation?.y ?? 0), 0]}
    >
      <DisplayBase
        rarity={figure.rarity || "N"}
        scale={baseScale}
        baseId={base}
        baseRadius={figure.displayConfig?.base_radius}
      />
      <FigureModelLoader
        petId={figure.id}
        fallbackModelPath={figure.modelPath}
        animations={figure.animations}
        scale={b}
        modelOffsetY={modelOffsetY}
        displayConfig={effectiveDisplayConfig(
          figure.displayConfig,
          materialStyle,
          original,
          softness,
        )}
        sourceKind={figure.sourceKind}
      />
    </group>
  );
}
