import { useEffect, useRef } from "react";

export const initialShowDelayMs = 500;

/**
 * Calls `show` once, half a second after the control panel first mounts. The flag is set only when
 * the timer fires, so a mount that is torn down early (and remounted) still gets its one show.
 */
export function useInitialShow(show: () => void): void {
  const done = useRef(false);
  const latest = useRef(show);
  latest.current = show;
  useEffect(() => {
    if (done.current) return;
    const timer = setTimeout(() => {
      done.current = true;
      latest.current();
    }, initialShowDelayMs);
    return () => clearTimeout(timer);
  }, []);
}
