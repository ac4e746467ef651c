import { useEffect, useRef } from "react";
import { useThree } from "@react-three/fiber";
import { usePetStore } from "@/state/store";
import type { EffectiveMode } from "./camera";
import { moveDrag, rotateDrag, wheelGesture } from "./gestures";

export interface ViewSetters {
  mode: EffectiveMode;
  getView: () => { yaw: number; tilt: number; distance: number };
  setYaw: (yaw: number) => void;
  setTilt: (tilt: number) => void;
  setDistance: (distance: number) => void;
}

/** Ctrl-drag turns or tilts the figure (with Shift: moves the stage); the wheel sizes things. */
export function usePointerGestures({ mode, getView, setYaw, setTilt, setDistance }: ViewSetters) {
  const canvas = useThree((state) => state.gl.domElement);
  const drag = useRef<{ pointerId: number; move: boolean; x: number; y: number } | null>(null);

  useEffect(() => {
    const store = usePetStore;
    // Local copies so fast events accumulate without waiting for a re-render.
    let offset = { x: store.getState().stageOffsetX, y: store.getState().stageOffsetY };
    canvas.style.cursor = "grab";

    const onDown = (e: PointerEvent) => {
      if (e.button !== 0 || !e.ctrlKey || e.altKey || mode !== "single") return;
      drag.current = { pointerId: e.pointerId, move: e.shiftKey, x: e.clientX, y: e.clientY };
      offset = { x: store.getState().stageOffsetX, y: store.getState().stageOffsetY };
      canvas.setPointerCapture?.(e.pointerId);
      canvas.style.cursor = "grabbing";
    };
    const onMove = (e: PointerEvent) => {
      const d = drag.current;
      if (!d || d.pointerId !== e.pointerId) return;
      const dx = e.clientX - d.x;
      const dy = e.clientY - d.y;
      d.x = e.clientX;
      d.y = e.clientY;
      if (d.move || e.shiftKey) {
        offset = moveDrag(offset.x, offset.y, dx, dy, store.getState().stageOffsetRange);
        store.getState().setStageOffset(offset.x, offset.y);
      } else {
        const view = getView();
        const next = rotateDrag(view.yaw, view.tilt, dx, dy);
        setYaw(next.yaw);
        setTilt(next.tilt);
      }
    };
    const onUp = (e: PointerEvent) => {
      if (drag.current?.pointerId !== e.pointerId) return;
      drag.current = null;
      canvas.releasePointerCapture?.(e.pointerId);
      canvas.style.cursor = "grab";
    };
    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      const s = store.getState();
      const showcase = mode === "showcase";
      const outcome = wheelGesture({
        mode,
        shift: e.shiftKey,
        deltaX: e.deltaX,
        deltaY: e.deltaY,
        stageScale: s.showcaseStageScale,
        stageScaleRange: s.showcaseStageScaleRange,
        cameraDistance: getView().distance,
        windowSize: showcase ? s.showcaseWindowSize : s.singleWindowSize,
        windowSizeRange: s.windowSizeRange,
      });
      if (outcome.kind === "stageScale") s.setShowcaseStageScale(outcome.value);
      else if (outcome.kind === "cameraDistance") setDistance(outcome.value);
      else if (outcome.kind === "windowSize") {
        if (showcase) s.setShowcaseWindowSize(outcome.value);
        else s.setSingleWindowSize(outcome.value);
      }
    };

    canvas.addEventListener("pointerdown", onDown);
    canvas.addEventListener("pointermove", onMove);
    canvas.addEventListener("pointerup", onUp);
    canvas.addEventListener("pointercancel", onUp);
    canvas.addEventListener("wheel", onWheel, { passive: false });
    return () => {
      canvas.removeEventListener("pointerdown", onDown);
      canvas.removeEventListener("pointermove", onMove);
      canvas.removeEventListener("pointerup", onUp);
      canvas.removeEventListener("pointercancel", onUp);
      canvas.removeEventListener("wheel", onWheel);
      canvas.style.cursor = "";
    };
  }, [canvas, mode, getView, setYaw, setTilt, setDistance]);
}
