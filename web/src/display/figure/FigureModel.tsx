import { useEffect, useMemo, useRef } from "react";
import { useFrame, type ThreeEvent } from "@react-three/fiber";
import { useAnimations } from "@react-three/drei";
import { LoopOnce, type AnimationAction, type Group } from "three";
import { clone as cloneWithSkeletons } from "three/examples/jsm/utils/SkeletonUtils.js";
import { usePetStore } from "@/state/store";
import { applyMaterialFinish } from "./finishes";
import { normalizeFigure } from "./normalize";
import { readDisplayConfig, rebuildKey, type DisplayConfig } from "./displayConfig";
import { baseTopY, bobOffset, figureBaseGap } from "./placement";
import { cancelMaterialDisposal, scheduleMaterialDisposal } from "./materialDisposal";
import { useEarlyFirstFrame } from "../stage/earlyFirstFrame";
import { forgetGltf, useFigureGltf } from "./gltfLoading";
import { useFigureSounds } from "./useFigureSounds";
import { pagePress } from "../frame/clickClassifier";

export interface FigureAnimations {
  idle?: string;
  react?: string;
}

export interface FigureModelProps {
  modelPath: string;
  animations?: FigureAnimations;
  scale: number;
  modelOffsetY: number;
  displayConfig: DisplayConfig;
  onClick?: () => void;
}

/** The loaded figure: finished, normalised onto the base, floating and animated. */
export function FigureModel({
  modelPath,
  animations,
  scale,
  modelOffsetY,
  displayConfig,
  onClick,
}: FigureModelProps) {
  const gltf = useFigureGltf(modelPath);
  useEffect(() => () => forgetGltf(modelPath), [modelPath]);

  const key = rebuildKey(displayConfig);
  const { displayScale, horizontalOffsetX, verticalOffset, depthOffsetZ } =
    readDisplayConfig(displayConfig);
  const object = useMemo(() => {
    // Skinned figures need their skeletons re-bound in the copy.
    const copy = cloneWithSkeletons(gltf.scene) as Group;
    applyMaterialFinish(copy, displayConfig);
    normalizeFigure(copy, displayScale);
    return copy;
    // rebuilt only when the scene, the scale or a material key changes
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [gltf.scene, key]);

  useEffect(() => {
    cancelMaterialDisposal(object);
    return () => scheduleMaterialDisposal(object);
  }, [object]);
  useEarlyFirstFrame();

  const group = useRef<Group>(null);
  const { actions, mixer } = useAnimations(gltf.animations, group);
  const isInteracting = usePetStore((s) => s.isInteracting);
  const setInteracting = usePetStore((s) => s.setInteracting);
  const idleName = animations?.idle;
  const reactName = animations?.react;
  const idle: AnimationAction | null | undefined = idleName ? actions[idleName] : undefined;
  const reaction: AnimationAction | null | undefined = reactName ? actions[reactName] : undefined;

  useEffect(() => {
    if (!idle) return;
    idle.reset().fadeIn(0.5).play();
    return () => void idle.fadeOut(0.5);
  }, [idle]);

  useEffect(() => {
    if (!isInteracting) return;
    if (!reaction) {
      setInteracting(false);
      return;
    }
    idle?.fadeOut(0.3);
    reaction.reset().setLoop(LoopOnce, 1).fadeIn(0.3).play();
    reaction.clampWhenFinished = true;
    const finished = (event: { action: AnimationAction }) => {
      if (event.action !== reaction) return;
      setInteracting(false);
      idle?.reset().fadeIn(0.5).play();
    };
    mixer.addEventListener("finished", finished);
    return () => mixer.removeEventListener("finished", finished);
  }, [isInteracting, reaction, idle, mixer, setInteracting]);

  useEffect(() => () => void mixer.stopAllAction(), [mixer]);

  useFrame(({ clock }) => {
    if (!group.current || usePetStore.getState().isInteracting) return;
    group.current.position.set(
      horizontalOffsetX,
      modelOffsetY + verticalOffset + baseTopY + figureBaseGap + bobOffset(clock.getElapsedTime()),
      depthOffsetZ,
    );
  });

  const { playBoing } = useFigureSounds();
  const handleClick = (event: ThreeEvent<MouseEvent>) => {
    event.stopPropagation();
    // A long press, a drag (a Ctrl-drag turns the figure) or a modified click ends in a click
    // event too; only a short unmoved press reacts.
    if (!pagePress.endsInClick(event.nativeEvent)) return;
    if (usePetStore.getState().isInteracting) return;
    pagePress.markReacted();
    setInteracting(true);
    playBoing(0.4);
    onClick?.();
  };

  return (
    <group ref={group} scale={scale}>
      <primitive object={object} onClick={handleClick} />
    </group>
  );
}
