import { confirmDialog, messageDialog } from "./dialog";

/**
 * Routes the page's own alert and confirm through the native dialogs. `window.confirm` then
 * answers a promise of the choice, not a boolean.
 */
export function installDialogPageScript(target: Window = window): void {
  target.alert = (message?: unknown) => {
    messageDialog(message === undefined ? "" : String(message)).catch((reason: unknown) => {
      console.error("alert dialog failed", reason);
    });
  };
  (target as unknown as { confirm: (message?: unknown) => Promise<boolean> }).confirm = (
    message?: unknown,
  ) => confirmDialog(message === undefined ? "" : String(message));
}
