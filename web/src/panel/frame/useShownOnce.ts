import { useEffect, useState } from "react";

/**
 * Whether the page's window has been shown at least once. A control panel started hidden (display
 * mode) keeps its page running for the music but need not build what nobody sees until the window
 * first comes up; from then on the answer stays true.
 */
export function useShownOnce(): boolean {
  const [shown, setShown] = useState(() => document.visibilityState !== "hidden");
  useEffect(() => {
    if (shown) return;
    const check = () => {
      if (document.visibilityState !== "hidden") setShown(true);
    };
    document.addEventListener("visibilitychange", check);
    check();
    return () => document.removeEventListener("visibilitychange", check);
  }, [shown]);
  return shown;
}
