// Which figures the stage has drawn. A test on a busy machine waits for this rather than for a
// number of frames: it tells when every figure of an arrangement is on screen. Read through the
// test probe only; without it nothing reads it.
import { useLayoutEffect, useRef } from "react";
import { useFrame } from "@react-three/fiber";
import { exposeToProbe } from "@/shell";

/** The figure id of each mark, while its figure is drawn. */
const drawn = new Map<object, string>();

exposeToProbe("drawnFigures", () => [...drawn.values()]);

/**
 * Marks the figure as drawn from the first frame that draws it. Placed beside the figure's model
 * under the same loading boundary, it comes and goes with the model: it mounts once the model has
 * loaded, and while the boundary waits for another model or a base (and hides what it holds) or
 * once the figure is gone, the mark is cleared.
 */
export function DrawnFigureMark({ figureId }: { figureId: string }): null {
  const mark = useRef({});
  // Per-frame callbacks run only while the layout effects do: both end when the boundary hides.
  useFrame(() => void drawn.set(mark.current, figureId));
  useLayoutEffect(() => {
    const key = mark.current;
    return () => void drawn.delete(key);
  }, [figureId]);
  return null;
}
