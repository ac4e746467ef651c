import { lazy } from "react";

// The control panel's code lives in its own chunk, which the display window never loads or parses.
const loadControlPanel = () => import("@/panel/ControlPanel");

export const LazyControlPanel = lazy(() =>
  loadControlPanel().then((module) => ({ default: module.ControlPanel })),
);

/** In the control panel's window, starts loading its code at once, beside the boot's own loads. */
export function startControlPanelPrefetch(): void {
  if (!window.location.pathname.toLowerCase().endsWith("/main")) return;
  void loadControlPanel().catch(() => undefined);
}
