import { useEffect } from "react";
import { useThree } from "@react-three/fiber";
import { reportPageReady } from "@/shell";

// Renderers that have drawn a frame with a figure in it.
const figureDrawn = new WeakSet<object>();

/**
 * Draws the canvas's first frame with a figure as soon as the figure is in the scene, without
 * waiting for the web view's next animation frame. Under software GL that frame is slow (the
 * figure's shaders are translated when they first draw), and the web view holds its animation
 * frames back while its compositor builds its own shaders for the canvas's first frames (often
 * drawn with the star dust alone, before the figure's file is read); drawn from here, the work
 * fills that wait. It is an ordinary frame, per-frame callbacks included, drawn once per canvas.
 * With the figure drawn, the page tells the host it is ready (see reportOnceOnScreen).
 */
export function useEarlyFirstFrame(): void {
  const gl = useThree((state) => state.gl);
  const advance = useThree((state) => state.advance);
  useEffect(() => {
    const timer = setTimeout(() => {
      if (!figureDrawn.has(gl)) advance(performance.now());
      figureDrawn.add(gl);
      reportOnceOnScreen();
    }, 0);
    return () => clearTimeout(timer);
  }, [gl, advance]);
}

// How long the notice waits at most for the frame to reach the screen: a window whose frames
// are held back (hidden, or on a machine that drops them) still lets the host go on.
const onScreenWaitMs = 2000;

/**
 * Tells the host the page is ready once the drawn frame has reached the screen: two animation
 * frames later, or after two seconds at most. The host starts the hidden control panel's page on
 * this notice; started while the frame is still on its way, that page's start holds it back.
 */
function reportOnceOnScreen(): void {
  const timer = setTimeout(reportPageReady, onScreenWaitMs);
  requestAnimationFrame(() =>
    requestAnimationFrame(() => {
      clearTimeout(timer);
      reportPageReady();
    }),
  );
}
