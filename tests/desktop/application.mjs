// The application on the display: launched with the probe (a page script that only a test start
// adds, see probe.js and probe-server.mjs), asked through it, its windows' geometry, and its end.
import { spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ProbeServer } from "./probe-server.mjs";
import { assert, note, sleep, waitFor } from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const appPath = path.resolve(process.argv[2] ?? "build/src/vellicor");

/**
 * Adds the application to a display class (display.mjs): launch, the probe's requests, the
 * windows' geometry, quit. The last launch is app: {child, logPath, log(), complaints(), exited,
 * running}.
 */
export const withApplication = (Display) =>
  class extends Display {
    constructor(...args) {
      super(...args);
      this.probe = new ProbeServer();
      this.launches = 0;
    }

    async start() {
      await this.probe.start();
      await super.start();
    }

    async close() {
      this.probe.close();
      await super.close();
    }

    /**
     * Starts the application (with the probe unless probe is false) and, with the probe, waits
     * until the pages of windows have said hello. Options: mode ("pet" for display mode), env
     * (more variables).
     */
    async launch({ mode, env = {}, probe = true, windows = ["pet", "main"] } = {}) {
      this.probe.forget();
      const n = ++this.launches;
      const vars = { ...this.env, ...env };
      if (mode) vars.KESTU_START_MODE = mode;
      if (probe) {
        const script = path.join(this.work, "probe.js");
        const source = fs.readFileSync(path.join(here, "probe.js"), "utf8");
        fs.writeFileSync(script, `const probeUrl = ${JSON.stringify(this.probe.url)};\n${source}`);
        vars.KESTU_TEST_INIT_SCRIPT = script;
      }
      const logPath = path.join(this.work, `app-${n}.log`);
      const log = fs.openSync(logPath, "w");
      // Line-buffered output, also in the web processes, so the log follows what happens. Core
      // dumps are allowed and land in the work folder (see crashReports.mjs).
      const child = this.keep(
        spawn("sh", ["-c", 'ulimit -c unlimited 2>/dev/null; exec stdbuf -oL -eL "$0"', appPath], {
          cwd: this.work,
          env: vars,
          stdio: ["ignore", log, log],
        }),
      );
      fs.closeSync(log);
      const app = {
        child,
        logPath,
        log: () => fs.readFileSync(logPath, "utf8"),
        // The lines where GTK, GDK or GLib (any of their domains) warned or reported a critical.
        complaints: () =>
          app
            .log()
            .split("\n")
            .filter((line) => /\b(Gtk|Gdk|GLib)(-\w+)?-(CRITICAL|WARNING)\b/.test(line)),
        exited: new Promise((resolve) => child.on("exit", (code, signal) => resolve(code ?? signal))),
        running: true,
      };
      app.exited.then(() => (app.running = false));
      this.app = app;
      note(`launch ${n}${mode ? ` (${mode})` : ""}${probe ? "" : " without the probe"}`);
      if (probe) {
        for (const kind of windows) {
          await waitFor(
            () => {
              if (!app.running) throw new Error(`the application ended:\n${app.log()}`);
              return this.probe.hellos.some((h) => h.kind === kind);
            },
            `the ${kind} page's probe`,
          );
        }
        note(`pages loaded: ${windows.join(", ")}`);
      }
      return app;
    }

    /** Asks the page of a window (kind "pet" or "main") through the probe. */
    request(kind, request, timeout) {
      return this.probe.request(kind, request, timeout);
    }
    /** What the page exposed: {visibility, ready, store?, view?}. */
    state(kind) {
      return this.request(kind, { op: "state" });
    }
    /**
     * Answers once the page has run a timer and, when shown, two display frames since the request
     * came: whatever the page had queued by then (a timer, a click's reaction, a draw) has run.
     */
    settle(kind) {
      return this.request(kind, { op: "settle" });
    }
    invoke(kind, cmd, args = {}) {
      return this.request(kind, { op: "invoke", cmd, args });
    }
    /** Waits until the display window's stage (its canvas, which takes the wheel) is up; answers its view {yaw, tilt, distance, mode}. */
    waitForStage() {
      return waitFor(async () => (await this.state("pet")).view, "the display window's stage");
    }
    /** Waits until the page of the window has sent the command (at least `times` times). */
    waitForSent(kind, cmd, times = 1) {
      return waitFor(
        async () => ((await this.state(kind)).sent[cmd] ?? 0) >= times,
        `the ${kind} page's ${cmd}`,
      );
    }
    /** Calls a function of an exposed object, e.g. call("pet", "store", "setDisplayMode", "showcase"). */
    call(kind, target, method, ...args) {
      return this.request(kind, { op: "call", target, method, args });
    }

    /**
     * Waits until the window's page shows an enabled element with the text (see the probe's
     * locate; one out of view is first scrolled into it), then clicks its middle with the mouse.
     */
    async clickText(kind, text, { selector } = {}) {
      const [box, inner] = await waitFor(async () => {
        const found = await this.request(kind, { op: "locate", text, selector });
        if (!found?.enabled) return null;
        return [found, await this.invoke(kind, "plugin:window|inner_position")];
      }, `"${text}" in the ${kind} window`);
      const x = inner.x + Math.round((box.x + box.width / 2) * box.scale);
      const y = inner.y + Math.round((box.y + box.height / 2) * box.scale);
      await this.xdo("mousemove", x, y, "click", 1);
    }

    /** The window's outer place and size in physical pixels, its visibility and its monitor's work area. */
    async geometry(kind) {
      const ask = (name) => this.invoke(kind, `plugin:window|${name}`);
      const [position, size, visible, monitor] = await Promise.all([
        ask("outer_position"),
        ask("outer_size"),
        ask("is_visible"),
        ask("current_monitor"),
      ]);
      const area = monitor?.workArea;
      return {
        x: position.x,
        y: position.y,
        width: size.width,
        height: size.height,
        visible,
        workArea: area && {
          x: area.position.x,
          y: area.position.y,
          width: area.size.width,
          height: area.size.height,
        },
      };
    }

    /** Waits until the window's geometry passes check, then a second reading agrees (settled). */
    async settledGeometry(kind, check = () => true, what = `the ${kind} window's geometry`) {
      let last;
      try {
        return await waitFor(
          async () => {
            const now = await this.geometry(kind);
            const same = last && JSON.stringify(last) === JSON.stringify(now);
            last = now;
            return same && check(now) ? now : null;
          },
          what,
          { interval: 400 },
        );
      } catch (error) {
        throw new Error(`${error.message}; last: ${JSON.stringify(last)}`);
      }
    }

    /** Ends the application as its quit item does (exit_app) and expects status 0. */
    async quit(app = this.app) {
      this.invoke("main", "exit_app").catch(() => undefined);
      const code = await Promise.race([
        app.exited,
        sleep(180000, { unref: true }).then(() => "still running"),
      ]);
      assert(code === 0, `the application ended with ${code}`);
      // exit_app's own answer, among others, may never have come back before the end.
      this.probe.abandon("the application quit");
      note("quit");
    }

    /**
     * Quits, starts again and checks that the display window opens at the place, judged once the
     * control panel has shown it as it does when it opens. The application is left running.
     */
    async expectPetPlaceAfterRestart({ x, y }) {
      await this.quit();
      await this.launch();
      await this.waitForSent("main", "show_pet_window");
      const again = await this.settledGeometry("pet", (g) => g.visible);
      assert(
        again.x === x && again.y === y,
        `after a restart the display window opened at ${again.x},${again.y}, not at ${x},${y}`,
      );
    }

    /** A JSON file of the application's data folder, by its path there. */
    readJson(relative) {
      return JSON.parse(fs.readFileSync(path.join(this.appData, relative), "utf8"));
    }
  };
