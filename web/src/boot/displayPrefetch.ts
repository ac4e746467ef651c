/**
 * In the display window, loads the window's code and its figure's model file while the boot's
 * own loads run, so that the stage finds both ready when it mounts. Only the page's path is
 * looked at here: a display window that only its label reveals simply loads them when it mounts.
 * Nothing is shown or stored; a failure here is met again, and reported, by the mount itself.
 */
export function startDisplayPrefetch(bootLoads: Promise<void>): void {
  if (!window.location.pathname.toLowerCase().endsWith("/pet")) return;
  void import("@/display/DisplayWindowApp").then(
    (display) => display.prefetchDisplayedFigure(bootLoads),
    () => undefined,
  );
}
