import { useCallback, useMemo, useRef, useState } from "react";

export interface StageView {
  yaw: number;
  tilt: number;
  distance: number;
}

/**
 * The stage's view: what is drawn, and what the gestures last asked for. Each gesture step builds
 * on the view last asked for, not on the one drawn: wheel notches or pointer moves that come
 * between two frames would otherwise all start from the same drawn view and count once.
 */
export function useStageView(initial: StageView) {
  const [drawn, setDrawn] = useState(initial);
  const asked = useRef(initial);
  const ask = useCallback((change: Partial<StageView>) => {
    asked.current = { ...asked.current, ...change };
    setDrawn(asked.current);
  }, []);

  // Stable, so that handlers holding them need not be installed again at every frame.
  const actions = useMemo(
    () => ({
      /** The view last asked for, which the next gesture step starts from. */
      getView: () => asked.current,
      /** Back to a view, dropping whatever was asked for before. */
      reset: (view: StageView) => ask(view),
      setYaw: (yaw: number) => ask({ yaw }),
      setTilt: (tilt: number) => ask({ tilt }),
      setDistance: (distance: number) => ask({ distance }),
    }),
    [ask],
  );
  return { drawn, ...actions };
}
