// What a test on the real desktop needs to tell one reaction from two: the reactions and interface
// sounds this window has started. Read through the test probe only; without it nothing reads them.
import { exposeToProbe } from "@/shell";
import { usePetStore } from "@/state/store";
import { startedSoundCount } from "@/state/uiSounds";

/** Starts counting reactions and exposes both counts; returns the function that stops counting. */
export function exposeInteractionCounts(): () => void {
  let reactions = 0;
  exposeToProbe("interactions", () => ({ reactions, sounds: startedSoundCount() }));
  return usePetStore.subscribe((state, before) => {
    if (state.isInteracting && !before.isInteracting) reactions++;
  });
}
