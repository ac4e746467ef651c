// Desktop suite: the real application (build/src/vellicor) on its own X server (Xvfb) with a
// window manager (openbox, or xfwm4: see windowManagers) and a compositor (xcompmgr), a private
// D-Bus session and fresh XDG folders, driven with real X input (xdotool) and checked with screenshots (ImageMagick) and a
// probe, a page script that only a test start adds (see probe.js).
//
// Adding a journey: create tests/desktop/journey-<name>.mjs (CMake picks it up as the CTest test
// desktop_<name>, label "desktop") holding
//
//   import { journey } from "./harness.mjs";
//   import { waitFor } from "./support.mjs";
//   journey("what the user does", async (desk) => {
//     const app = await desk.launch();              // starts vellicor, waits for both pages
//     const pet = await desk.geometry("pet");       // {x, y, width, height, workArea}
//     await desk.xdo("mousemove", pet.x + 10, pet.y + 10, "click", 1);
//     await waitFor(async () => (await desk.state("pet")).store.currentPet, "a figure");
//     await desk.quit(app);                         // exit_app, status 0
//   });
//
// Other helpers: desk.dragWindow(kind, {x, y}, dx, dy), desk.screenshot() (pixel,
// differingFraction against desk.background, what shows through transparent pixels),
// desk.waitForStage(), desk.waitForSent(kind, cmd), desk.call(kind, "store", setter, ...args),
// desk.expectPetPlaceAfterRestart({x, y}), desk.readJson(file in the app data folder),
// desk.clickText(kind, text, {selector}) (a click on a button of a page, found through the probe),
// desk.waitForDialog(what) and desk.answerFileDialog(id, keys, path) (GTK dialogs, real keys).
// journey(name, body, {monitors: [{x, y, width, height}, ...]}) runs on several monitors (Xvnc);
// {tray: true} adds a system tray (trayer) with the application's icon (desk.trayWindow(),
// desk.menus()).
//
// Modules: harness.mjs (this: the desktop, the application, journey), support.mjs (waitFor,
// assert, note, sleep), probe-server.mjs, screenshots.mjs, vnc-layout.mjs (several monitors).
//
// Run one alone: ctest --test-dir build -R desktop_<name> --output-on-failure
// (or: node tests/desktop/journey-<name>.mjs build/src/vellicor [window manager]). A failing run keeps its work
// folder (screenshots, application logs) and prints where it is.
//
// The helpers poll for states (waitFor) instead of sleeping: the machine may be busy.
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { ProbeServer } from "./probe-server.mjs";
import { keepScreenshots, takeScreenshot } from "./screenshots.mjs";
import { assert, note, readLine, run, screen, sleep, waitFor } from "./support.mjs";
import { setVncLayout } from "./vnc-layout.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const appPath = path.resolve(process.argv[2] ?? "build/src/vellicor");

/**
 * The window managers a journey can run under (the second argument of a journey, openbox when
 * none is given): both move a window for a client's _NET_WM_MOVERESIZE and leave compositing
 * to xcompmgr.
 */
export const windowManagers = {
  openbox: ["openbox", "--sm-disable"],
  xfwm4: ["xfwm4", "--compositor=off", "--sm-client-disable"],
};
const windowManager = process.argv[3] ?? "openbox";

/**
 * Presses at (x, y), moves by (dx, dy) in steps as a hand does, and releases at once (for a window
 * drag that must follow the pointer, desk.dragWindow waits for it before the release).
 */
export async function dragBy(desk, x, y, dx, dy, steps = 12) {
  await desk.xdo("mousemove", x, y);
  await desk.xdo("mousedown", 1);
  for (let i = 1; i <= steps; i++) {
    await desk.xdo("mousemove", Math.round(x + (dx * i) / steps), Math.round(y + (dy * i) / steps));
  }
  await desk.xdo("mouseup", 1);
}

/** One X display with window manager and compositor, a D-Bus session and fresh XDG folders. */
export class Desktop {
  constructor(work, { monitors, tray } = {}) {
    this.work = work;
    this.monitors = monitors;
    this.tray = tray;
    this.children = [];
    this.probe = new ProbeServer();
    this.launches = 0;
    this.shots = 0;
  }

  keep(child) {
    this.children.push(child);
    return child;
  }

  async start() {
    await this.probe.start();
    // The X server picks a free display number itself and writes it to the descriptor we give.
    // Several monitors need Xvnc (see setVncLayout); one is plain Xvfb.
    const vncSocket = path.join(this.work, "vnc.sock");
    const serverLog = fs.openSync(path.join(this.work, "x-server.log"), "w");
    const stdio = ["ignore", "ignore", serverLog, "pipe"];
    const server = this.monitors
      ? spawn(
          "Xvnc",
          ["-displayfd", "3", "-geometry", `${screen.width}x${screen.height}`, "-depth", "24"]
            .concat(["-SecurityTypes", "None", "-rfbport", "-1", "-rfbunixpath", vncSocket])
            .concat(["-nolisten", "tcp"]),
          { stdio },
        )
      : spawn(
          "Xvfb",
          ["-displayfd", "3", "-screen", "0", `${screen.width}x${screen.height}x24`]
            .concat(["-nolisten", "tcp"]),
          { stdio },
        );
    fs.closeSync(serverLog);
    this.keep(server);
    note("x server started");
    const number = await readLine(server.stdio[3]);
    assert(/^\d+$/.test(number), "the X server did not report its display");
    const dbus = this.keep(
      spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
        stdio: ["ignore", "pipe", "ignore"],
      }),
    );
    const address = await readLine(dbus.stdout);
    const data = path.join(this.work, "data");
    const runtime = path.join(this.work, "runtime");
    for (const dir of [data, "cache", "config"].map((d) => path.resolve(this.work, d))) {
      fs.mkdirSync(dir, { recursive: true });
    }
    fs.mkdirSync(runtime, { mode: 0o700, recursive: true });
    this.env = {
      ...process.env,
      DISPLAY: `:${number}`,
      DBUS_SESSION_BUS_ADDRESS: address,
      XDG_DATA_HOME: data,
      XDG_CACHE_HOME: path.join(this.work, "cache"),
      XDG_CONFIG_HOME: path.join(this.work, "config"),
      XDG_RUNTIME_DIR: runtime,
      GDK_BACKEND: "x11",
      NO_AT_BRIDGE: "1",
    };
    delete this.env.KESTU_START_MODE;
    delete this.env.KESTU_TEST_INIT_SCRIPT;
    delete this.env.WAYLAND_DISPLAY;
    this.appData = path.join(data, "com.kestu.desktop-display");

    if (this.monitors) {
      this.vnc = await setVncLayout(vncSocket, this.monitors);
      await waitFor(
        async () =>
          (await run("xrandr", ["--listmonitors"], this.env)).includes(`Monitors: ${this.monitors.length}`),
        "the monitors",
      );
    }
    await waitFor(async () => (await run("xprop", ["-root", "-len", "0"], this.env)) !== undefined, "the X server");
    const [wm, ...wmArgs] = windowManagers[windowManager];
    // X servers starting side by side (the suites run in parallel) can leave a display out of
    // reach for a moment, and a window manager that cannot open it exits: it is started again.
    for (let attempt = 1; ; attempt++) {
      const wmLog = fs.openSync(path.join(this.work, "window-manager.log"), "a");
      // Kept by name too: a journey may hold it still to play a loaded machine.
      const manager = this.keep(spawn(wm, wmArgs, { env: this.env, stdio: ["ignore", wmLog, wmLog] }));
      this.windowManager = manager;
      fs.closeSync(wmLog);
      const state = await waitFor(async () => {
        if (manager.exitCode !== null || manager.signalCode !== null) return "exited";
        const check = await run("xprop", ["-root", "_NET_SUPPORTING_WM_CHECK"], this.env);
        return check.includes("window id") && "up";
      }, "the window manager");
      if (state === "up") break;
      assert(attempt < 3, `the window manager ${wm} exited at its start three times`);
      note(`window manager ${wm} exited at its start; starting it again`);
    }
    note(`window manager ${wm} up`);
    this.keep(spawn("xcompmgr", [], { env: this.env, stdio: "ignore" }));
    // xcompmgr takes the compositing selection right after it creates its own small window.
    await waitFor(
      async () => (await run("xwininfo", ["-root", "-children"], this.env)).includes('"xcompmgr"'),
      "the compositor",
    );
    // What the compositor paints behind every window: transparent parts of a window show it.
    if (this.tray) {
      // An XEmbed system tray at the top right: the application's indicator, finding no
      // status-notifier host, shows itself there as a plain status icon.
      this.keep(
        spawn(
          "trayer",
          ["--edge", "top", "--align", "right", "--widthtype", "request", "--height", "32"]
            .concat(["--SetDockType", "true", "--transparent", "false"]),
          { env: this.env, stdio: "ignore" },
        ),
      );
      await waitFor(async () => (await this.trayWindow()) !== null, "the system tray");
    }
    this.background = (await this.screenshot("desktop")).pixel(4, 4);
    note(`desktop ${this.env.DISPLAY} ready`);
  }

  /**
   * Starts the application (with the probe unless probe is false) and, with the probe, waits until
   * both pages have said hello. Options: mode ("pet" for display mode), env (more variables).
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
    // Line-buffered output, also in the web processes, so the log follows what happens.
    const child = this.keep(
      spawn("stdbuf", ["-oL", "-eL", appPath], { env: vars, stdio: ["ignore", log, log] }),
    );
    fs.closeSync(log);
    const app = {
      child,
      logPath,
      log: () => fs.readFileSync(logPath, "utf8"),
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
          { timeout: 90000 },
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
  invoke(kind, cmd, args = {}) {
    return this.request(kind, { op: "invoke", cmd, args });
  }
  /** Waits until the display window's stage (its canvas, which takes the wheel) is up; answers its view {yaw, tilt, distance, mode}. */
  waitForStage() {
    return waitFor(async () => (await this.state("pet")).view, "the display window's stage", { timeout: 90000 });
  }
  /** Waits until the page of the window has sent the command (at least `times` times). */
  waitForSent(kind, cmd, times = 1) {
    return waitFor(async () => ((await this.state(kind)).sent[cmd] ?? 0) >= times, `the ${kind} page's ${cmd}`);
  }
  /** Calls a function of an exposed object, e.g. call("pet", "store", "setDisplayMode", "showcase"). */
  call(kind, target, method, ...args) {
    return this.request(kind, { op: "call", target, method, args });
  }

  /**
   * Waits until the window's page shows an enabled element with the text (see the probe's locate;
   * one out of view is first scrolled into it), then clicks its middle with the mouse.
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

  /** The application's shown windows of an EWMH type (DIALOG, POPUP_MENU...): their X ids. */
  async windowsOfType(type) {
    const ids = await this.xdo("search", "--onlyvisible", "--pid", this.app.child.pid).catch(() => "");
    const found = [];
    for (const id of ids.split("\n").filter(Boolean)) {
      const types = await run("xprop", ["-id", id, "_NET_WM_WINDOW_TYPE"], this.env).catch(() => "");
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

  /** The place and size of an X window (a dialog, say) on the screen. */
  async windowBox(id) {
    const info = await run("xwininfo", ["-id", id], this.env);
    const field = (name) => Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
    return {
      x: field("Absolute upper-left X"),
      y: field("Absolute upper-left Y"),
      width: field("Width"),
      height: field("Height"),
    };
  }

  /** The system tray's window (journey option tray), or null. */
  async trayWindow() {
    const ids = await this.xdo("search", "--onlyvisible", "--class", "trayer").catch(() => "");
    return ids.split("\n").find(Boolean) ?? null;
  }

  /** The application's shown menus (the tray's, say). */
  menus() {
    return this.windowsOfType("POPUP_MENU");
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

  /**
   * Drags a window with the mouse: presses at (x, y) inside it (offset from its top-left corner),
   * moves by (dx, dy) in steps as a hand does and releases once the window has followed (the
   * page starts the window manager's move only after it has seen the pointer move). Answers the
   * window's settled geometry. Options: steps (pointer moves), timeout (ms for the window to follow).
   */
  async dragWindow(kind, { x, y }, dx, dy, { steps = 12, timeout = 60000 } = {}) {
    const start = await this.geometry(kind);
    const [px, py] = [start.x + x, start.y + y];
    await this.xdo("mousemove", px, py, "mousedown", 1);
    for (let i = 1; i <= steps; i++) {
      await this.xdo("mousemove", Math.round(px + (dx * i) / steps), Math.round(py + (dy * i) / steps));
    }
    let nudge = 0;
    const followed = (g) => Math.abs(g.x - (start.x + dx)) <= 2 && Math.abs(g.y - (start.y + dy)) <= 2;
    await waitFor(async () => {
      if (followed(await this.geometry(kind))) return true;
      // A move that started late follows the next motion of the pointer.
      nudge = 1 - nudge;
      await this.xdo("mousemove", px + dx + nudge, py + dy);
      await this.xdo("mousemove", px + dx, py + dy);
      return false;
    }, `the ${kind} window following the pointer by ${dx},${dy}`, { timeout });
    await this.xdo("mouseup", 1);
    return this.settledGeometry(kind, followed, `the ${kind} window left where it was dragged`);
  }

  /** Runs xdotool with the arguments (numbers allowed) on this display. */
  xdo(...args) {
    return run("xdotool", args.map(String), this.env);
  }

  /** The screen's size in pixels: one monitor's, or the layout of several. */
  get screenSize() {
    if (!this.monitors) return screen;
    return {
      width: Math.max(...this.monitors.map((m) => m.x + m.width)),
      height: Math.max(...this.monitors.map((m) => m.y + m.height)),
    };
  }

  /**
   * A screenshot of the whole screen as raw RGB (kept in the work folder; a failing journey turns
   * them into PNG files): {width, height, pixel(x, y), differingFraction(rect, color)}.
   */
  screenshot(name = "shot") {
    const file = path.join(this.work, `${String(++this.shots).padStart(2, "0")}-${name}.rgb`);
    return takeScreenshot(file, this.screenSize, this.env, this.background);
  }

  /** Turns the kept raw screenshots into PNG files to look at. */
  keepScreenshots() {
    return keepScreenshots(this.work, this.screenSize, this.env);
  }

  /** Ends the application as its quit item does (exit_app) and expects status 0. */
  async quit(app = this.app) {
    this.invoke("main", "exit_app").catch(() => undefined);
    const code = await Promise.race([app.exited, sleep(30000, { unref: true }).then(() => "still running")]);
    assert(code === 0, `the application ended with ${code}`);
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

  readJson(relative) {
    return JSON.parse(fs.readFileSync(path.join(this.appData, relative), "utf8"));
  }

  async close() {
    this.probe.close();
    this.vnc?.destroy();
    for (const child of this.children.reverse()) {
      if (child.exitCode === null && child.signalCode === null) child.kill("SIGTERM");
    }
    await Promise.all(
      this.children.map((child) =>
        child.exitCode === null && child.signalCode === null
          ? Promise.race([
              once(child, "exit"),
              sleep(5000, { unref: true }).then(() => child.kill("SIGKILL")),
            ])
          : null,
      ),
    );
  }
}

/** Runs one journey on a fresh desktop; exits 0 when it passes, 1 with the logs when it fails. */
export function journey(name, body, { timeout = 240000, monitors, tray } = {}) {
  assert(windowManager in windowManagers, `no window manager "${windowManager}"`);
  if (windowManager !== "openbox") name += ` (${windowManager})`;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vellicor-desktop-"));
  const desk = new Desktop(work, { monitors, tray });
  const guard = setTimeout(() => {
    console.error(`${name}: FAILED: no end after ${timeout / 1000} s; kept ${work}`);
    desk.close().finally(() => process.exit(1));
  }, timeout);
  (async () => {
    let passed = false;
    try {
      await desk.start();
      await body(desk);
      passed = true;
      console.log(`${name}: passed`);
    } catch (error) {
      console.error(`${name}: FAILED: ${error.stack ?? error}`);
      if (desk.env) await desk.screenshot("failed").catch(() => undefined);
      for (const file of fs.readdirSync(work).filter((f) => f.endsWith(".log"))) {
        console.error(`---- ${file} ----\n${fs.readFileSync(path.join(work, file), "utf8")}`);
      }
      await desk.keepScreenshots();
      console.error(`work folder kept: ${work}`);
      process.exitCode = 1;
    }
    await desk.close();
    clearTimeout(guard);
    // The web processes may still be finishing their last writes there.
    try {
      if (passed) fs.rmSync(work, { recursive: true, force: true, maxRetries: 10, retryDelay: 300 });
    } catch (error) {
      console.log(`left ${work}: ${error.message}`);
    }
  })();
}
