import { useCallback, useEffect, useRef } from "react";
import { getCurrentWindow, invoke, onExitFlush, type ShellWindow } from "@/shell";
import { logger } from "@/state/logger";
import type { EffectiveMode } from "../stage/camera";
import {
  centredPlace,
  defaultPlace,
  keepInside,
  resizeMargin,
  restoreMargin,
  windowSize,
} from "./windowGeometry";
import { moveAndSettle, resizeAndSettle } from "./settledWindow";
import { displayWorkArea } from "./workArea";

function acquireWindow(): ShellWindow | null {
  try {
    return getCurrentWindow();
  } catch (error) {
    logger.error("Failed to acquire current display window handle", error);
    return null;
  }
}

/** Sizes the display window from the size factor and keeps it placed inside the work area. */
export function useWindowPlacement(
  mode: EffectiveMode,
  singleFactor: number,
  showcaseFactor: number,
) {
  const handle = useRef<ShellWindow | null | undefined>(undefined);
  if (handle.current === undefined) handle.current = acquireWindow();
  // Sizing waits for the placement of the same mode, so a restored position is applied
  // before the first resize; only later resizes keep the window's centre.
  const placement = useRef<Promise<void>>(Promise.resolve());
  const sized = useRef(false);

  const savePosition = useCallback((x: number, y: number) => {
    invoke("save_window_position", { x, y }).catch(() => undefined);
  }, []);

  const keepInsideWorkArea = useCallback(
    async (margin: number, save: boolean) => {
      const win = handle.current;
      if (!win) return;
      try {
        const area = await displayWorkArea();
        if (!area) return;
        const [position, size] = await Promise.all([win.outerPosition(), win.outerSize()]);
        const next = keepInside(position, size, area, margin);
        if (next.x === position.x && next.y === position.y) return;
        await moveAndSettle(win, next);
        if (save) savePosition(next.x, next.y);
      } catch (error) {
        logger.warn("Failed to keep display window inside work area", error);
      }
    },
    [savePosition],
  );

  const placeAtDefault = useCallback(
    async (placeMode: EffectiveMode, save: boolean) => {
      const win = handle.current;
      if (!win) return;
      try {
        const area = await displayWorkArea();
        if (!area) return;
        const size = await win.outerSize();
        const next = defaultPlace(placeMode, size, area);
        await moveAndSettle(win, next);
        if (save) savePosition(next.x, next.y);
      } catch (error) {
        logger.warn("Failed to place display window at default position", error);
      }
    },
    [savePosition],
  );

  useEffect(() => {
    placement.current = (async () => {
      let saved: [number, number] | null = null;
      try {
        saved = await invoke<[number, number] | null>("load_window_position");
      } catch {
        saved = null;
      }
      const win = handle.current;
      if (saved && win) {
        try {
          await moveAndSettle(win, { x: saved[0], y: saved[1] });
        } catch (error) {
          logger.warn("Failed to keep display window inside work area", error);
        }
        await keepInsideWorkArea(restoreMargin, true);
      } else {
        await placeAtDefault(mode, true);
      }
    })();
  }, [mode, keepInsideWorkArea, placeAtDefault]);

  // Resizes run one after another, each on a settled window, and a resize asked for while
  // another runs replaces any that still wait: a burst of wheel notches ends at its last size
  // with the centre where it was.
  const resizing = useRef<Promise<void>>(Promise.resolve());
  const latestResize = useRef(0);
  // An exit waits for the resizes under way, which save the place they end at.
  useEffect(() => onExitFlush(() => resizing.current), []);

  useEffect(() => {
    const request = ++latestResize.current;
    resizing.current = resizing.current.then(async () => {
      await placement.current;
      const win = handle.current;
      if (!win || request !== latestResize.current) return;
      const first = !sized.current;
      sized.current = true;
      try {
        const [position, size, scale] = await Promise.allSettled([
          win.outerPosition(),
          win.outerSize(),
          win.scaleFactor(),
        ]);
        const target = windowSize(mode, mode === "showcase" ? showcaseFactor : singleFactor);
        const factor = scale.status === "fulfilled" && scale.value > 0 ? scale.value : 1;
        const newSize = {
          width: Math.round(target.width * factor),
          height: Math.round(target.height * factor),
        };
        await resizeAndSettle(win, target, newSize);
        if (!first && position.status === "fulfilled" && size.status === "fulfilled") {
          const step = Math.max(1, factor);
          await moveAndSettle(win, centredPlace(position.value, size.value, newSize, step));
          // Saved as after a drag, where the window is: a restart opens it there.
          const at = await win.outerPosition();
          savePosition(at.x, at.y);
        }
      } catch (error) {
        logger.warn("Failed to set display window size", error);
      }
      await keepInsideWorkArea(resizeMargin(mode), true);
    });
  }, [mode, singleFactor, showcaseFactor, keepInsideWorkArea, savePosition]);

  return { handle: handle.current, savePosition };
}
