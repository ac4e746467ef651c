// The control panel's background music. Draws nothing; it plays from mount (once the saved settings
// have loaded) to unmount, also while the window is hidden.
import { useEffect } from "react";
import { exposeToProbe } from "@/shell";
import { usePetStore } from "@/state/store";
import { BackgroundMusicPlayerCore } from "./musicPlayer";

export function BackgroundMusicPlayer() {
  useEffect(() => {
    const player = new BackgroundMusicPlayerCore(usePetStore);
    void player.start();
    exposeToProbe("music", () => player.probeView());
    return () => player.stop();
  }, []);
  return null;
}
