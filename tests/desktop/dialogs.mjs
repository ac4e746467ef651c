// The application's X windows besides its two own: GTK dialogs (file choosers, message dialogs)
// and menus (the tray's), found by their EWMH type, and the file dialog answered with real keys.
import { note, run, sleep, waitFor } from "./support.mjs";

/** Adds the application's dialogs and menus to a desktop class (application.mjs). */
export const withDialogs = (Desktop) =>
  class extends Desktop {
    /** The application's shown windows of an EWMH type (DIALOG, POPUP_MENU...): their X ids. */
    async windowsOfType(type) {
      const ids = await this.xdo("search", "--onlyvisible", "--pid", this.app.child.pid).catch(
        () => "",
      );
      const found = [];
      for (const id of ids.split("\n").filter(Boolean)) {
        const types = await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"], this.env).catch(
          () => "",
        );
        if (types.includes(`_NET_WM_WINDOW_TYPE_${type}`)) found.push(id);
      }
      return found;
    }

    /** The title of an X window (a dialog, say), as the window manager shows it. */
    async windowTitle(id) {
      return (await this.xdo("getwindowname", id)).trim();
    }

    /** The application's shown dialog windows (file choosers, message dialogs). */
    dialogs() {
      return this.windowsOfType("DIALOG");
    }

    /** The application's shown menus (the tray's, say). */
    menus() {
      return this.windowsOfType("POPUP_MENU");
    }

    /** Waits until one dialog of the application is shown and has the keyboard focus; answers its id. */
    async waitForDialog(what) {
      let shown = [];
      try {
        return await waitFor(async () => {
          shown = await this.dialogs();
          if (shown.length !== 1) return null;
          return (await this.xdo("getactivewindow")).trim() === shown[0] ? shown[0] : null;
        }, what);
      } catch (error) {
        throw new Error(`${error.message}; dialogs shown: ${shown.length}`);
      }
    }

    /** Waits until no dialog of the application is shown. */
    waitForNoDialog(what, options) {
      return waitFor(async () => (await this.dialogs()).length === 0, what, options);
    }

    /**
     * Answers the shown file dialog (waitForDialog) with a path typed on the keyboard: the keys
     * that select the path field (ctrl+l: the open dialog's location; ctrl+a: the save dialog's
     * name, all of it), the path, Return. GTK's chooser drops a Return that follows the typing
     * too closely (about one run in two here, while it still completes the path; a second Return
     * then answers), and shows nothing that could be awaited: so a pause before Return, and
     * Return again while the same dialog still has the keyboard.
     */
    async answerFileDialog(dialog, selectKeys, file) {
      await this.xdo("key", selectKeys);
      await this.xdo("type", "--delay", 30, file);
      for (let attempt = 1; ; attempt++) {
        await sleep(1000);
        await this.xdo("key", "Return");
        try {
          return await this.waitForNoDialog("the file dialog answered", { timeout: 10000 });
        } catch (error) {
          const active = (await this.xdo("getactivewindow")).trim();
          if (attempt === 3 || active !== dialog) throw error;
          note(`Return again in the file dialog (attempt ${attempt + 1})`);
        }
      }
    }
  };
