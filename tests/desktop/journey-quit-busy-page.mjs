// Quitting while a page is busy (a large figure being prepared on a loaded machine): a logout's
// SIGTERM, then the quit item, each while the display page's main thread is held busy. The
// application ends with status 0 and takes its web processes with it: none is left behind to be
// ended by the web engine's own watchdog (which traps, SIGTRAP, when a page process still runs
// 10 s after the application has gone), and none is reloaded on the way out.
import fs from "node:fs";
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";
import { webProcesses } from "./webProcesses.mjs";

// Far longer than the watchdog's 10 s, so that a page process left behind meets it.
const busyMs = 60000;

// Ended means gone or a zombie: whoever adopted it may reap it late.
const running = (pid) => {
  try {
    return !/^\d+ \(.*\) Z /.test(fs.readFileSync(`/proc/${pid}/stat`, "utf8"));
  } catch {
    return false;
  }
};

journey(
  "quit while the display page is busy: SIGTERM, then the quit item",
  async (desk) => {
    const rounds = [
      { how: "SIGTERM", quit: (app) => app.child.kill("SIGTERM") },
      {
        how: "the quit item",
        quit: () => desk.invoke("main", "exit_app").catch(() => undefined),
      },
    ];
    for (const { how, quit } of rounds) {
      const app = await desk.launch();
      await desk.waitForStage();
      const pages = webProcesses(app.child.pid);
      assert(pages.length > 0, "no web process found below the application");
      desk.probe.busySince.delete("pet");
      // Never answered: the quit ends the page within its busy spell, which bounds the wait.
      desk
        .request("pet", { op: "busy", ms: busyMs }, busyMs)
        .catch(() => undefined);
      await waitFor(
        () => desk.probe.busySince.has("pet"),
        "the display page busy",
      );
      quit(app);
      const code = await app.exited;
      assert(code === 0, `${how} ended the application with ${code}`);
      // A process left behind ends by the watchdog within seconds, or after its busy spell.
      await waitFor(
        () => !pages.some(running),
        `the web processes ${pages} gone after ${how}`,
        {
          timeout: busyMs * 5,
        },
      );
      const lines = app.log().split("\n");
      const errors = lines.filter((line) =>
        /WebKitWebProcess:\d+\): ERROR|didn't exit as expected/.test(line),
      );
      assert(
        errors.length === 0,
        `after ${how} a web process was ended by the watchdog:\n${errors.join("\n")}`,
      );
      // Ending the pages at the quit brings none of them back.
      const reloads = lines.filter((line) =>
        line.includes("reloading its page"),
      );
      assert(
        reloads.length === 0,
        `after ${how} a page was reloaded:\n${reloads.join("\n")}`,
      );
      note(`${how}: ${pages.length} web processes ended with the application`);
    }
  },
);
