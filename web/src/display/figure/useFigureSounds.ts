import { useCallback } from "react";
import { usePetStore } from "@/state/store";
import { logger } from "@/state/logger";
import { useUiSounds } from "@/state/uiSounds";

/** The interface sounds, gated by the store's sound switch. */
export function useFigureSounds() {
  const isEnabled = useCallback(() => usePetStore.getState().soundEnabled, []);
  const onFailure = useCallback((error: unknown) => logger.debug("Audio play failed", error), []);
  return useUiSounds(isEnabled, onFailure);
}
