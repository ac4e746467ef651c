// What the control panel does to the display window and to the application as a whole. None of
// these throw: failures are logged, as the user has nothing to act on.
import { getCurrentWindow } from "@/shell";
import { invoke } from "@/state/commands";
import { logger } from "@/state/logger";
import { defaultShowcasePetIds, usePetStore } from "@/state/store";

interface PetWindowState {
  visible?: unknown;
}

/** Saves the settings first, so that the display window's next read of the file finds the change. */
export async function showDisplay(hideMain = false): Promise<void> {
  try {
    await usePetStore.getState()._saveSettingsNow();
    const state = await invoke<PetWindowState | null>("show_pet_window", { hideMain });
    if (state?.visible !== true) {
      logger.warn("Display window did not report visible after show command");
    }
  } catch (error) {
    logger.error("Failed to show display window", error);
    logger.warn("Display window show failed; user may need to restart the app");
  }
}

/** Showcase mode needs two figures at least; fewer are replaced by the default six. */
export function prepareShowcase(): void {
  const store = usePetStore.getState();
  if (store.showcasePetIds.length < 2) store.setShowcasePetIds(defaultShowcasePetIds);
  store.setDisplayMode("showcase");
}

export function prepareSingleFigure(): void {
  usePetStore.getState().setDisplayMode("single");
}

/**
 * Ends the application. Should that fail, asking the shell to close this window is all that is left;
 * the permission set refuses it, so that failure is ignored and the application keeps running.
 */
export async function exitApplication(): Promise<void> {
  try {
    await usePetStore.getState()._saveSettingsNow();
    await invoke("exit_app", {});
  } catch (error) {
    logger.error("Failed to close app windows", error);
    try {
      await getCurrentWindow().close();
    } catch {
      // Refused by the permission set.
    }
  }
}
