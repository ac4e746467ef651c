import { Suspense, useCallback, useEffect, useRef } from "react";
import { Canvas, type RootState } from "@react-three/fiber";
import { LinearToneMapping } from "three";
import { exposeToProbe } from "@/shell";
import { findBackdrop } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { logger } from "@/state/logger";
import { readDisplayConfig } from "../figure/displayConfig";
import { CameraRig } from "./CameraRig";
import { CanvasFilter } from "./CanvasFilter";
import { LoadingIndicator } from "./LoadingIndicator";
import { StageBackdrop } from "./StageBackdrop";
import { StageGroup } from "./StageGroup";
import { StageLights } from "./StageLights";
import {
  defaultCameraDistance,
  effectiveDisplayMode,
  polarAngle,
  showcaseZoom,
  singleFieldOfView,
  type EffectiveMode,
} from "./camera";
import { usePointerGestures } from "./usePointerGestures";
import { useStageView } from "./useStageView";

function StageContent({ mode }: { mode: EffectiveMode }) {
  const currentPet = usePetStore((s) => s.currentPet);
  const viewResetNonce = usePetStore((s) => s.viewResetNonce);
  const materialStyle = usePetStore((s) => s.materialStyle);
  const softness = usePetStore((s) => s.displayHighlightSoftness);
  const backdropId = usePetStore((s) =>
    mode === "showcase" ? s.showcaseBackdropId : s.singleBackdropId,
  );
  const startYaw = readDisplayConfig(currentPet?.displayConfig).defaultRotationY;

  const { drawn, getView, reset, setYaw, setTilt, setDistance } = useStageView({
    yaw: startYaw,
    tilt: 0,
    distance: defaultCameraDistance,
  });
  const { yaw, tilt, distance } = drawn;
  const shown = useRef(drawn);
  shown.current = drawn;
  useEffect(() => exposeToProbe("view", () => ({ ...shown.current, mode })), [mode]);

  useEffect(() => {
    reset({ yaw: startYaw, tilt: 0, distance: defaultCameraDistance });
  }, [reset, viewResetNonce, currentPet?.id, startYaw]);

  usePointerGestures({ mode, getView, setYaw, setTilt, setDistance });
  const backdrop = findBackdrop(backdropId);

  return (
    <>
      <CameraRig polar={polarAngle} distance={distance} mode={mode} />
      <StageBackdrop
        mode={backdrop.mode}
        color={backdrop.color}
        gradientTop={backdrop.gradientFrom}
        gradientBottom={backdrop.gradientTo}
      />
      <StageLights materialStyle={materialStyle} softness={softness} />
      <Suspense fallback={<LoadingIndicator />}>
        <StageGroup mode={mode} yaw={yaw} tilt={tilt} />
      </Suspense>
    </>
  );
}

/** The transparent WebGL canvas of the display window. */
export function FigureScene() {
  const displayMode = usePetStore((s) => s.displayMode);
  const showcaseIds = usePetStore((s) => s.showcasePetIds);
  const mode = effectiveDisplayMode(displayMode, showcaseIds);

  const onCreated = useCallback((state: RootState) => {
    state.gl.toneMapping = LinearToneMapping;
    state.gl.toneMappingExposure = 1.04;
    state.gl.domElement.addEventListener("webglcontextlost", (event) => {
      event.preventDefault();
      logger.warn("WebGL context lost in display window");
    });
  }, []);

  return (
    <Canvas
      key={mode}
      orthographic={mode === "showcase"}
      camera={mode === "showcase" ? { zoom: showcaseZoom } : { fov: singleFieldOfView }}
      gl={{ alpha: true, antialias: true, powerPreference: "high-performance" }}
      dpr={[1, 1.5]}
      onCreated={onCreated}
      style={{ background: "transparent" }}
    >
      <CanvasFilter />
      <StageContent mode={mode} />
    </Canvas>
  );
}
