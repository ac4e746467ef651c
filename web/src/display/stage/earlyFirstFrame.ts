import { useEffect } from "react";
import { useThree } from "@react-three/fiber";
import { reportPageReady } from "@/shell";

/**
 * Draws the canvas's first frame as soon as a figure is in the scene, without waiting for the
 * web view's next animation frame. Under software GL that first frame is slow (every shader is
 * translated when it first draws), and the web view may hold its first animation frame back
 * for a while after the window's first resize; drawn from here, the work fills that wait. It is
 * an ordinary frame, per-frame callbacks included, and is skipped once the canvas has drawn one.
 * With the figure drawn, the page tells the host it is ready.
 */
export function useEarlyFirstFrame(): void {
  const gl = useThree((state) => state.gl);
  const advance = useThree((state) => state.advance);
  useEffect(() => {
    const timer = setTimeout(() => {
      if (gl.info.render.frame === 0) advance(performance.now());
      reportPageReady();
    }, 0);
    return () => clearTimeout(timer);
  }, [gl, advance]);
}
