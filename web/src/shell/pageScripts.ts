import { hasShellBridge } from "./bridge";
import { installDialogPageScript } from "./dialogPageScript";
import { installLinkOpener } from "./linkOpener";

// The dialog and link behaviour the page has inside the shell; an ordinary browser keeps its own.
export function installShellPageScripts(): void {
  if (!hasShellBridge()) return;
  installDialogPageScript();
  installLinkOpener();
}
