// What the control panel does to the display window and to the application as a whole. None of
// these throw: failures are logged, as the user has nothing to act on.
import { getCurrentWindow, ShellWindow } from "@/shell";
import { invoke } from "@/state/commands";
import { logger } from "@/state/logger";
import { defaultShowcasePetIds, usePetStore } from "@/state/store";

interface PetWindowState {
  visible?: unknown;
}

/**
 * Saves the settings first, so that the display window's next read of the file finds the change.
 * With `unlessHidden`, a display window that is hidden stays so.
 */
export async function showDisplay(hideMain = false, { unlessHidden = false } = {}): Promise<void> {
  try {
    await usePetStore.getState()._saveSettingsNow();
    if (unlessHidden && (await isDisplayHidden())) return;
    const state = await invoke<PetWindowState | null>("show_pet_window", { hideMain });
    if (state?.visible !== true) {
      logger.warn("Display window did not report visible after show command");
    }
  } catch (error) {
    logger.error("Failed to show display window", error);
    logger.warn("Display window show failed; user may need to restart the app");
  }
}

/** False also when the question fails: the show then goes ahead as it always did. */
async function isDisplayHidden(): Promise<boolean> {
  return new ShellWindow("pet").isVisible().then(
    (visible) => !visible,
    () => false,
  );
}

/**
 * The control panel's first show. Setup has shown the display window already; in display mode this
 * page starts only once the display window has drawn (or seconds later), and a display window that
 * the user hid meanwhile from the tray or its context menu is left hidden.
 */
export function showDisplayAtStart(): Promise<void> {
  return showDisplay(false, { unlessHidden: true });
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
