// Desktop suite: the real application (build/src/vellicor) on its own X server (Xvfb) with a
// window manager (openbox, xfwm4 or icewm: see windowManagers) and a compositor (xcompmgr), a
// private D-Bus session and fresh XDG folders, driven with real X input (xdotool) and checked with
// screenshots (ImageMagick) and a probe, a page script that only a test start adds (see probe.js).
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
// Other helpers (each module below tells its own): desk.dragWindow(kind, {x, y}, dx, dy), desk.screenshot() (pixel,
// differingFraction against desk.background, what shows through transparent pixels),
// desk.waitForStage(), desk.waitForSent(kind, cmd), desk.call(kind, "store", setter, ...args),
// desk.expectPetPlaceAfterRestart({x, y}), desk.readJson(file in the app data folder),
// desk.clickText(kind, text, {selector}) (a click on a button of a page, found through the probe),
// desk.waitForDialog(what) and desk.answerFileDialog(id, keys, path) (GTK dialogs, real keys).
// journey(name, body, {monitors: [{x, y, width, height}, ...]}) runs on several monitors (Xvnc);
// {tray: true} adds a system tray (trayer) with the application's icon (desk.trayWindow(),
// desk.menus()); {screen: {width, height}} sizes the one screen in logical pixels (1920 x 1080
// when not given); {windowManager: "still"} runs the journey under a window manager that keeps every
// window where it is. With GDK_SCALE=2 in the environment the screen is twice the size and
// desk.scale is 2 (geometry is physical pixels).
//
// Modules (desk is a Desktop: the display stack with the application's steps added):
//   harness.mjs      this: Desktop, journey (a fresh desktop per run, logs kept when it fails)
//   display.mjs      X server (Xvfb; Xvnc and vnc-layout.mjs for several monitors), D-Bus, XDG
//                    folders, window manager (windowManagers), compositor, tray; desk.xdo,
//                    desk.windowBox, desk.trayWindow, desk.screenshot (screenshots.mjs)
//   application.mjs  desk.launch with the probe (probe.js, probe-server.mjs), desk.state,
//                    desk.invoke, desk.call, desk.clickText, desk.geometry, desk.quit...
//   dialogs.mjs      the application's dialogs and menus: desk.waitForDialog,
//                    desk.answerFileDialog (the path read back through the clipboard, xclip),
//                    desk.menus...
//   gestures.mjs     mouse gestures: dragBy(desk, ...), desk.dragWindow
//   support.mjs      waitFor, assert, note, sleep, run
//   interactions.mjs, tray.mjs, music.mjs, importWizard.mjs   steps several journeys share
//
// Run one alone: ctest --test-dir build -R desktop_<name> --output-on-failure
// (or: node tests/desktop/journey-<name>.mjs build/src/vellicor [window manager]). A failing run
// keeps its work folder (screenshots, application logs) and prints where it is; with
// KESTU_DESKTOP_KEEP=1 a passing one does too.
//
// The helpers poll for states (waitFor) instead of sleeping: the machine may be busy.
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { withApplication } from "./application.mjs";
import { printCrashReports } from "./crashReports.mjs";
import { withDialogs } from "./dialogs.mjs";
import { Display, windowManager, windowManagers } from "./display.mjs";
import { withGestures } from "./gestures.mjs";
import { assert, scale } from "./support.mjs";

export { dragBy } from "./gestures.mjs";

/** What a journey's body gets: one display stack with the application, its dialogs and gestures. */
export class Desktop extends withGestures(withDialogs(withApplication(Display))) {}

/** Runs one journey on a fresh desktop; exits 0 when it passes, 1 with the logs when it fails. */
export function journey(
  name,
  body,
  { timeout = 900000, monitors, tray, screen, windowManager: wm = windowManager } = {},
) {
  assert(wm in windowManagers, `no window manager "${wm}"`);
  if (wm !== "openbox") name += ` (${wm})`;
  if (scale !== 1) name += ` at scale ${scale}`;
  const work = fs.mkdtempSync(path.join(os.tmpdir(), "vellicor-desktop-"));
  const desk = new Desktop(work, { monitors, tray, screen, windowManager: wm });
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
    // Read once every process has ended: a page crashing again would write its core anew.
    if (!passed) await printCrashReports(work);
    clearTimeout(guard);
    // KESTU_DESKTOP_KEEP=1 keeps the work folder of a passing run too (its screenshots as PNG).
    if (passed && process.env.KESTU_DESKTOP_KEEP === "1") {
      await desk.keepScreenshots();
      console.log(`work folder kept: ${work}`);
      return;
    }
    // The web processes may still be finishing their last writes there.
    try {
      if (passed)
        fs.rmSync(work, {
          recursive: true,
          force: true,
          maxRetries: 10,
          retryDelay: 300,
        });
    } catch (error) {
      console.log(`left ${work}: ${error.message}`);
    }
  })();
}
