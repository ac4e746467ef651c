// The application's X windows besides its two own: GTK dialogs (file choosers, message dialogs)
// and menus (the tray's), found by their EWMH type, and the file dialog answered with real keys.
import { spawn } from "node:child_process";
import { once } from "node:events";
import { assert, note, run, sleep, waitFor } from "./support.mjs";

/**
 * Puts the text in the display's clipboard. xclip stays in the background to hand it out until
 * another program takes the clipboard (or the display ends); the call returns once it has taken it.
 */
async function setClipboard(env, text) {
  const xclip = spawn("xclip", ["-in", "-selection", "clipboard"], {
    env,
    stdio: ["pipe", "ignore", "ignore"],
  });
  xclip.stdin.end(text);
  const [code] = await once(xclip, "exit");
  assert(code === 0, `xclip could not take the clipboard (status ${code})`);
}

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
     * What the focused text field holds, as the user would copy it: all of it selected (ctrl+a)
     * and copied (ctrl+c), read from the clipboard; null when nothing came (an empty field copies
     * nothing). A mark of the suite's own is put in the clipboard first, so that a copy the
     * application has not made yet is not taken for one.
     */
    async copiedText() {
      const mark = `desktop-suite-mark-${process.pid}-${Date.now()}`;
      await setClipboard(this.env, mark);
      const read = () => run("xclip", ["-out", "-selection", "clipboard"], this.env);
      await waitFor(async () => (await read()) === mark, "the suite's mark in the clipboard");
      await this.xdo("key", "ctrl+a", "ctrl+c");
      let text = mark;
      await waitFor(
        async () => (text = await read()) !== mark,
        "the copied text in the clipboard",
        { timeout: 60000 },
      ).catch(() => undefined);
      return text === mark ? null : text;
    }

    /**
     * Answers the shown file dialog (waitForDialog) with a path typed on the keyboard: the keys
     * that select the path field (ctrl+l: the open dialog's location; ctrl+a: the save dialog's
     * name, all of it), the path, Return.
     *
     * The field completes what is typed while it loads folders, and on a busy machine keys can
     * reach it before it has the keyboard or while it rewrites its text: what it holds is read
     * back (copiedText) and the path typed again until the field holds it whole.
     *
     * GTK's chooser drops a Return that follows the typing too closely (about one run in two
     * here, while it still completes the path; a second Return then answers), and shows nothing
     * that could be awaited: so a pause before Return, and Return again while the same dialog
     * still has the keyboard.
     */
    async answerFileDialog(dialog, selectKeys, file) {
      for (let attempt = 1; ; attempt++) {
        // ctrl+a again: a field that already holds a wrong path is typed over whole.
        await this.xdo("key", selectKeys, "ctrl+a");
        await this.xdo("type", "--delay", 30, file);
        const held = await this.copiedText();
        if (held === file) break;
        assert(attempt < 4, `the file dialog's field holds "${held}", not "${file}"`);
        note(`the file dialog's field holds "${held}": the path typed again`);
      }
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
