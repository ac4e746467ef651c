// The display stack a journey runs on: its own X server (Xvfb, or Xvnc for several monitors), a
// private D-Bus session and fresh XDG folders, a window manager, a compositor and, on request, a
// system tray; X input (xdotool) and screenshots on that display.
import { spawn } from "node:child_process";
import { once } from "node:events";
import fs from "node:fs";
import path from "node:path";
import { keepScreenshots, takeScreenshot } from "./screenshots.mjs";
import {
  assert,
  note,
  readLine,
  run,
  scale,
  screen,
  sleep,
  waitFor,
} from "./support.mjs";
import { setVncLayout } from "./vnc-layout.mjs";

/**
 * The window managers a journey can run under (the second argument of a journey, openbox when
 * none is given): each moves a window for a client's _NET_WM_MOVERESIZE and leaves compositing
 * to xcompmgr. icewm, like xfwm4, ignores a request to call such a move off.
 */
const stillWm =
  process.env.KESTU_STILL_WM ??
  path.resolve(
    path.dirname(process.argv[2] ?? "build/src/vellicor"),
    "../tests/kestu_still_wm",
  );

export const windowManagers = {
  openbox: ["openbox", "--sm-disable"],
  xfwm4: ["xfwm4", "--compositor=off", "--sm-client-disable"],
  icewm: ["icewm"],
  // Keeps every window where it is (tests/desktop/still-wm); a journey names it as an option.
  still: [stillWm],
  // The same program playing a busy window manager: the frame set 3 s after the map.
  "late-frame": [stillWm, "--late-frame", "3000"],
};
export const windowManager = process.argv[3] ?? "openbox";

/**
 * One X display with window manager and compositor, a D-Bus session and fresh XDG folders in the
 * work folder. Its environment (env) is what every program on it runs with.
 */
export class Display {
  constructor(
    work,
    {
      monitors,
      tray,
      screen: size,
      windowManager: wmName = windowManager,
    } = {},
  ) {
    this.work = work;
    this.monitors = monitors;
    /** The one screen's size in physical pixels (a size given in logical pixels, scaled). */
    this.size = size
      ? { width: size.width * scale, height: size.height * scale }
      : screen;
    this.tray = tray;
    this.wmName = wmName;
    /** The session's scale factor (GDK_SCALE): physical pixels per logical one. */
    this.scale = scale;
    this.children = [];
    this.shots = 0;
  }

  /** Keeps a started program, to be ended by close. */
  keep(child) {
    this.children.push(child);
    return child;
  }

  async start() {
    const vncSocket = path.join(this.work, "vnc.sock");
    const number = await this.startServer(vncSocket);
    const dbus = this.keep(
      spawn("dbus-daemon", ["--session", "--nofork", "--print-address=1"], {
        stdio: ["ignore", "pipe", "ignore"],
      }),
    );
    const address = await readLine(dbus.stdout);
    const data = path.join(this.work, "data");
    const runtime = path.join(this.work, "runtime");
    for (const dir of [data, "cache", "config"].map((d) =>
      path.resolve(this.work, d),
    )) {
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
          (await run("xrandr", ["--listmonitors"], this.env)).includes(
            `Monitors: ${this.monitors.length}`,
          ),
        "the monitors",
      );
    }
    await waitFor(
      async () =>
        (await run("xprop", ["-root", "-len", "0"], this.env)) !== undefined,
      "the X server",
    );
    await this.startWindowManager();
    this.keep(spawn("xcompmgr", [], { env: this.env, stdio: "ignore" }));
    // xcompmgr takes the compositing selection right after it creates its own small window.
    await waitFor(
      async () =>
        (await run("xwininfo", ["-root", "-children"], this.env)).includes(
          '"xcompmgr"',
        ),
      "the compositor",
    );
    if (this.tray) await this.startTray();
    // What the compositor paints behind every window: transparent parts of a window show it.
    this.background = (await this.screenshot("desktop")).pixel(4, 4);
    note(`desktop ${this.env.DISPLAY} ready`);
  }

  /**
   * Starts the X server and answers its display number. The server picks a free number itself
   * and writes it to the descriptor it is given. Several monitors need Xvnc (see setVncLayout),
   * listening on the socket; one is plain Xvfb.
   */
  async startServer(vncSocket) {
    const serverLog = fs.openSync(path.join(this.work, "x-server.log"), "w");
    const stdio = ["ignore", "ignore", serverLog, "pipe"];
    const server = this.monitors
      ? spawn(
          "Xvnc",
          [
            "-displayfd",
            "3",
            "-geometry",
            `${this.size.width}x${this.size.height}`,
            "-depth",
            "24",
          ]
            .concat([
              "-SecurityTypes",
              "None",
              "-rfbport",
              "-1",
              "-rfbunixpath",
              vncSocket,
            ])
            .concat(["-nolisten", "tcp"]),
          { stdio },
        )
      : spawn(
          "Xvfb",
          [
            "-displayfd",
            "3",
            "-screen",
            "0",
            `${this.size.width}x${this.size.height}x24`,
          ].concat(["-nolisten", "tcp"]),
          { stdio },
        );
    fs.closeSync(serverLog);
    this.keep(server);
    note("x server started");
    const number = await readLine(server.stdio[3]);
    assert(/^\d+$/.test(number), "the X server did not report its display");
    return number;
  }

  /** Starts the journey's window manager (windowManager) and waits until it manages the screen. */
  async startWindowManager() {
    const [wm, ...wmArgs] = windowManagers[this.wmName];
    // X servers starting side by side (the suites run in parallel) can leave a display out of
    // reach for a moment, and a window manager that cannot open it exits: it is started again.
    for (let attempt = 1; ; attempt++) {
      const wmLog = fs.openSync(
        path.join(this.work, "window-manager.log"),
        "a",
      );
      // Kept by name too: a journey may hold it still to play a loaded machine.
      const manager = this.keep(
        spawn(wm, wmArgs, { env: this.env, stdio: ["ignore", wmLog, wmLog] }),
      );
      this.windowManager = manager;
      fs.closeSync(wmLog);
      const state = await waitFor(async () => {
        if (manager.exitCode !== null || manager.signalCode !== null)
          return "exited";
        const check = await run(
          "xprop",
          ["-root", "_NET_SUPPORTING_WM_CHECK"],
          this.env,
        );
        return check.includes("window id") && "up";
      }, "the window manager");
      if (state === "up") break;
      assert(
        attempt < 3,
        `the window manager ${wm} exited at its start three times`,
      );
      note(`window manager ${wm} exited at its start; starting it again`);
    }
    note(`window manager ${wm} up`);
  }

  /**
   * An XEmbed system tray at the top right: the application's indicator, finding no
   * status-notifier host, shows itself there as a plain status icon.
   */
  async startTray() {
    this.keep(
      spawn(
        "trayer",
        [
          "--edge",
          "top",
          "--align",
          "right",
          "--widthtype",
          "request",
          "--height",
          "32",
        ].concat(["--SetDockType", "true", "--transparent", "false"]),
        { env: this.env, stdio: "ignore" },
      ),
    );
    await waitFor(
      async () => (await this.trayWindow()) !== null,
      "the system tray",
    );
  }

  /** The system tray's window (journey option tray), or null. */
  async trayWindow() {
    const ids = await this.xdo(
      "search",
      "--onlyvisible",
      "--class",
      "trayer",
    ).catch(() => "");
    return ids.split("\n").find(Boolean) ?? null;
  }

  /** The place and size of an X window (a dialog, say) on the screen. */
  async windowBox(id) {
    const info = await run("xwininfo", ["-id", id], this.env);
    const field = (name) =>
      Number(info.match(new RegExp(`${name}:\\s+(-?\\d+)`))[1]);
    return {
      x: field("Absolute upper-left X"),
      y: field("Absolute upper-left Y"),
      width: field("Width"),
      height: field("Height"),
    };
  }

  /** Runs xdotool with the arguments (numbers allowed) on this display. */
  xdo(...args) {
    return run("xdotool", args.map(String), this.env);
  }

  /** The screen's size in pixels: one monitor's, or the layout of several. */
  get screenSize() {
    if (!this.monitors) return this.size;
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
    const file = path.join(
      this.work,
      `${String(++this.shots).padStart(2, "0")}-${name}.rgb`,
    );
    return takeScreenshot(file, this.screenSize, this.env, this.background);
  }

  /** Turns the kept raw screenshots into PNG files to look at. */
  keepScreenshots() {
    return keepScreenshots(this.work, this.screenSize, this.env);
  }

  /** Ends every kept program, the last started first; a program that stays 5 s is killed. */
  async close() {
    this.vnc?.destroy();
    for (const child of this.children.reverse()) {
      if (child.exitCode === null && child.signalCode === null)
        child.kill("SIGTERM");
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
