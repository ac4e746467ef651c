import { useCallback, useEffect, useState } from "react";
import { invoke, type ShellWindow } from "@/shell";
import { logger } from "@/state/logger";
import { contextMenuPosition, type Point } from "./windowGeometry";

/** The display window's right-click menu: open the control panel, hide the window, cancel. */
export function useDisplayContextMenu(handle: ShellWindow | null) {
  const [position, setPosition] = useState<Point | null>(null);
  const close = useCallback(() => setPosition(null), []);

  useEffect(() => {
    const onContextMenu = (e: MouseEvent) => {
      e.preventDefault();
      setPosition(
        contextMenuPosition(
          { x: e.clientX, y: e.clientY },
          { width: window.innerWidth, height: window.innerHeight },
        ),
      );
    };
    window.addEventListener("contextmenu", onContextMenu);
    return () => window.removeEventListener("contextmenu", onContextMenu);
  }, []);

  useEffect(() => {
    if (!position) return;
    const onClick = () => setPosition(null);
    window.addEventListener("click", onClick);
    return () => window.removeEventListener("click", onClick);
  }, [position]);

  const openControlPanel = useCallback(() => {
    setPosition(null);
    invoke("show_main_window").catch((error: unknown) =>
      logger.error("Failed to open control panel", error),
    );
  }, []);

  const hideDisplayWindow = useCallback(() => {
    setPosition(null);
    handle?.hide().catch((error: unknown) => logger.error("Failed to hide display window", error));
  }, [handle]);

  return { position, close, openControlPanel, hideDisplayWindow };
}
