import { useEffect } from "react";
import { PhysicalPosition, type ShellWindow } from "@/shell";
import { usePetStore } from "@/state/store";
import { logger } from "@/state/logger";
import type { EffectiveMode } from "../stage/camera";
import { pagePress } from "./clickClassifier";

interface Press {
  screenX: number;
  screenY: number;
  dragging: boolean;
  draggable: boolean;
  start: { x: number; y: number } | null;
  nativeDrag: "none" | "started" | "failed";
}

function isIgnoredTarget(target: EventTarget | null): boolean {
  if (!(target instanceof Element)) return false;
  return target.closest("button, input, .settings-overlay") !== null;
}

/**
 * Drags the frameless window by any empty spot; a short unmoved click in the single view starts
 * the figure's reaction (unless the figure's own click already did).
 */
export function useWindowDrag(
  mode: EffectiveMode,
  interact: () => void,
  handle: ShellWindow | null,
  savePosition: (x: number, y: number) => void,
) {
  useEffect(() => {
    let press: Press | null = null;

    const onDown = (e: PointerEvent) => {
      if (e.button !== 0) return;
      pagePress.down(e);
      if (isIgnoredTarget(e.target)) return;
      const current: Press = {
        screenX: e.screenX,
        screenY: e.screenY,
        dragging: false,
        draggable: !e.ctrlKey && !e.shiftKey && handle !== null,
        start: null,
        nativeDrag: "none",
      };
      press = current;
      handle?.outerPosition().then(
        (p) => {
          current.start = { x: p.x, y: p.y };
        },
        () => undefined,
      );
    };

    const onMove = (e: PointerEvent) => {
      pagePress.move(e);
      const p = press;
      if (!p || !pagePress.moved || !p.draggable || !handle) return;
      e.preventDefault();
      p.dragging = true;
      if (p.nativeDrag === "none") {
        p.nativeDrag = "started";
        handle.startDragging().catch((error: unknown) => {
          logger.warn("Native window drag failed, falling back to manual drag", error);
          p.nativeDrag = "failed";
        });
        return;
      }
      if (p.nativeDrag === "started" || !p.start) return;
      const x = Math.round(p.start.x + e.screenX - p.screenX);
      const y = Math.round(p.start.y + e.screenY - p.screenY);
      handle
        .setPosition(new PhysicalPosition(x, y))
        .catch((error: unknown) => logger.warn("Manual window drag failed", error));
    };

    const onUp = (e: PointerEvent) => {
      const p = press;
      press = null;
      if (!p) return;
      if (p.dragging) {
        handle?.outerPosition().then(
          (position) => savePosition(position.x, position.y),
          () => undefined,
        );
        return;
      }
      if (mode !== "single" || isIgnoredTarget(e.target) || !pagePress.endsInClick(e)) return;
      // The figure's own click (which also plays its sound) follows this release; start the
      // reaction here only when that did not happen, so one click makes one reaction. The figure
      // may already be back at rest (a figure without a reaction clip is at once), so its own mark
      // on the press tells, not the interaction flag.
      setTimeout(() => {
        if (!pagePress.reacted && !usePetStore.getState().isInteracting) interact();
      }, 0);
    };

    window.addEventListener("pointerdown", onDown, true);
    window.addEventListener("pointermove", onMove, true);
    window.addEventListener("pointerup", onUp, true);
    return () => {
      window.removeEventListener("pointerdown", onDown, true);
      window.removeEventListener("pointermove", onMove, true);
      window.removeEventListener("pointerup", onUp, true);
    };
  }, [mode, interact, handle, savePosition]);
}
