import { useEffect, useRef } from "react";
import { useFrame } from "@react-three/fiber";
import type { Group } from "three";
import { usePetStore } from "@/state/store";
import { DisplayBase } from "../bases/DisplayBase";
import { DisplayEffects } from "../effects/DisplayEffects";
import { SingleFigure } from "../figure/SingleFigure";
import { ShowcaseGroup } from "../showcase/ShowcaseGroup";
import { readDisplayConfig } from "../figure/displayConfig";
import { autoRotationStep } from "./autoRotation";
import type { EffectiveMode } from "./camera";

export interface StageGroupProps {
  mode: EffectiveMode;
  yaw: number;
  tilt: number;
}

/** The stage's content: the figure or showcase, the single figure's base and the effects. */
export function StageGroup({ mode, yaw, tilt }: StageGroupProps) {
  const stageOffsetX = usePetStore((s) => s.stageOffsetX);
  const stageOffsetY = usePetStore((s) => s.stageOffsetY);
  const stageScale = usePetStore((s) => s.showcaseStageScale);
  const currentPet = usePetStore((s) => s.currentPet);
  const baseEnabled = usePetStore((s) => s.displayBaseEnabled);
  const singleBaseId = usePetStore((s) => s.singleBaseId);
  const effectsOn = usePetStore((s) => s.displayEffectEnabled);
  const effectMode = usePetStore((s) => s.displayEffectMode);
  const effectIntensity = usePetStore((s) => s.displayEffectIntensity);
  const showcaseIds = usePetStore((s) => s.showcasePetIds);
  const viewResetNonce = usePetStore((s) => s.viewResetNonce);
  const single = mode === "single";

  const outer = useRef<Group>(null);
  useEffect(() => {
    if (outer.current) outer.current.rotation.y = 0;
  }, [mode, viewResetNonce]);

  useFrame((_, delta) => {
    const group = outer.current;
    if (!group) return;
    if (single) {
      if (usePetStore.getState().autoRotate) group.rotation.y += autoRotationStep(delta);
    } else if (group.rotation.y !== 0) group.rotation.y = 0;
  });

  const petId = currentPet?.id ?? "";
  const baseId = !baseEnabled || petId.startsWith("nimbrel-") ? "none" : singleBaseId;
  return (
    <group ref={outer} position={[stageOffsetX, stageOffsetY, 0]} scale={single ? 1 : stageScale}>
      <group rotation={single ? [tilt, yaw, 0] : [0, 0, 0]}>
        {single ? <SingleFigure /> : <ShowcaseGroup />}
      </group>
      {single && (
        <DisplayBase
          rarity={currentPet?.rarity || "N"}
          scale={0.13}
          baseId={baseId}
          baseRadius={readDisplayConfig(currentPet?.displayConfig).baseRadius}
        />
      )}
      {effectsOn && (
        <DisplayEffects
          mode={effectMode}
          intensity={effectIntensity}
          effectiveMode={mode}
          currentPetId={currentPet?.id}
          showcasePetIds={showcaseIds}
        />
      )}
    </group>
  );
}
