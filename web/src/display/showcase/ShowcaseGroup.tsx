import { useMemo } from "react";
import { findPetRecord, mixedBaseIds, type PetRecord } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { SingleFigure } from "../figure/SingleFigure";
import { ShowcaseFigure } from "./ShowcaseFigure";
import { assignMixedBases } from "./mixedBases";

export function showcaseDisplayScale(scale: number, layoutId: string, count: number): number {
  const f = count >= 2 ? (layoutId === "tiered-rows" ? 0.84 : 0.92) : 1;
  return Math.max(scale * f, 0.04);
}

/** Up to six figures, each on its own stand, in the chosen layout. */
export function ShowcaseGroup() {
  const ids = usePetStore((s) => s.showcasePetIds);
  const layoutId = usePetStore((s) => s.showcaseLayoutId);
  const showcaseBaseId = usePetStore((s) => s.showcaseBaseId);
  const basesOn = usePetStore((s) => s.displayBaseEnabled);
  const scale = usePetStore((s) => s.scale);
  const modelOffsetY = usePetStore((s) => s.modelOffsetY);
  const windowSize = usePetStore((s) => s.showcaseWindowSize);

  const figures = useMemo(
    () => ids.map((id) => findPetRecord(id)).filter((r): r is PetRecord => r !== undefined),
    [ids],
  );
  if (figures.length === 0) return <SingleFigure />;

  const bases = assignMixedBases(
    basesOn ? showcaseBaseId : "none",
    figures.map((f) => f.id),
    mixedBaseIds,
  );
  const displayScale = showcaseDisplayScale(scale, layoutId, figures.length);
  return (
    <group position={[0, layoutId === "tiered-rows" ? 0.14 : 0, 0]} scale={windowSize / 1.1}>
      {figures.map((figure, index) => (
        <ShowcaseFigure
          key={figure.id}
          figure={figure}
          index={index}
          count={figures.length}
          displayScale={displayScale}
          modelOffsetY={modelOffsetY}
          layoutId={layoutId}
          baseId={bases[index] ?? showcaseBaseId}
        />
      ))}
    </group>
  );
}
