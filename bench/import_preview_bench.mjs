// CPU use of the control panel's web process with the import wizard's 3D preview open and left
// alone, against the same wizard a moment before, showing the inspection of the same file with
// no preview yet. The real application under Xvfb with a window manager (the desktop suite's
// harness): each run starts the application on fresh folders, switches the music off (it would
// add the same to both), chooses a small GLB figure through the open dialog, lets the page
// settle, measures the web process over the span, opens the preview, waits until it has drawn
// the model, lets it settle and measures again. The control panel's web process is told from the
// display window's by keeping the page busy for a moment (the probe's spin) with the display
// window hidden; the display window is shown again for the measurements. Prints each run with
// the machine's load, then the medians and, for each run's ratio, its median and range (goal:
// 1.2 or less). The two spans of a run always come in the same order, the preview opening on
// the wizard, so a load that changes within a run falls on one side only.
//   node bench/import_preview_bench.mjs [program (default build/src/vellicor)]
//   KESTU_BENCH_RUNS (default 5) and KESTU_BENCH_SECONDS (default 10) change the runs and span;
//   the ratios' summary comes from the build's bench_ratio_summary (KESTU_BUILD_DIR, default
//   build).
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { robotGlb } from "../web/tests/pages/customFigureFixtures.mjs";
import { journey } from "../tests/desktop/harness.mjs";
import { chooseInWizard, openPreview } from "../tests/desktop/importWizard.mjs";
import { assert, run, sleep } from "../tests/desktop/support.mjs";

const runs = Number(process.env.KESTU_BENCH_RUNS ?? 5);
const seconds = Number(process.env.KESTU_BENCH_SECONDS ?? 10);
const settleMs = 5000;
const ticksPerSecond = Number((await run("getconf", ["CLK_TCK"])).trim());

/** Every process below `pid`. */
function descendants(pid) {
  const found = [];
  for (const entry of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      found.push({ pid: Number(entry), parent });
    } catch {
      // gone meanwhile
    }
  }
  const below = [];
  const walk = (id) => {
    for (const child of found.filter((p) => p.parent === id)) {
      below.push(child.pid);
      walk(child.pid);
    }
  };
  walk(pid);
  return below;
}

/** User and system CPU time of a process so far, in seconds. */
function cpuSeconds(pid) {
  const stat = fs.readFileSync(`/proc/${pid}/stat`, "utf8");
  const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
  return (Number(fields[11]) + Number(fields[12])) / ticksPerSecond;
}

const webProcesses = (pid) =>
  descendants(pid).filter((child) => {
    try {
      return fs.readFileSync(`/proc/${child}/comm`, "utf8").startsWith("WebKitWebProces");
    } catch {
      return false;
    }
  });

/** The web process of the control panel: the one that works while its page spins. */
async function panelWebProcess(desk, app) {
  await desk.invoke("pet", "plugin:window|hide");
  const candidates = webProcesses(app.child.pid);
  assert(candidates.length >= 2, `web processes: ${candidates}`);
  const before = candidates.map(cpuSeconds);
  await desk.request("main", { op: "spin", ms: 2000 }, 60000);
  const worked = candidates.map((pid, i) => cpuSeconds(pid) - before[i]);
  const busiest = worked.indexOf(Math.max(...worked));
  await desk.invoke("pet", "plugin:window|show");
  return candidates[busiest];
}

/** Cores the process used over the span. */
async function coresOver(pid) {
  const start = cpuSeconds(pid);
  const began = process.hrtime.bigint();
  await sleep(seconds * 1000);
  const elapsed = Number(process.hrtime.bigint() - began) / 1e9;
  return (cpuSeconds(pid) - start) / elapsed;
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};
const load = () => fs.readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
const summary = path.join(
  process.env.KESTU_BUILD_DIR ?? path.join(import.meta.dirname, "../build"),
  "bench/bench_ratio_summary",
);
assert(fs.existsSync(summary), `missing ${summary}: build first (scripts/build)`);

journey(
  "import preview benchmark",
  async (desk) => {
    const glb = path.join(desk.work, "Robot.glb");
    fs.writeFileSync(glb, await robotGlb());
    console.log(`${os.cpus().length} cores; ${runs} runs of ${seconds} s each`);
    const results = [];
    for (let i = 1; i <= runs; i++) {
      fs.rmSync(desk.appData, { recursive: true, force: true });
      const app = await desk.launch();
      await desk.call("main", "store", "setBackgroundMusicEnabled", false);
      await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
      const panel = await panelWebProcess(desk, app);
      await chooseInWizard(desk, glb);
      await sleep(settleMs);
      const loadOfRun = fs.readFileSync("/proc/loadavg", "utf8").split(" ")[0];
      const loadBefore = load();
      const inspection = await coresOver(panel);
      await openPreview(desk);
      await sleep(settleMs);
      const loadPreview = load();
      const preview = await coresOver(panel);
      results.push({ inspection, preview, load: loadOfRun });
      console.log(
        `run ${i}: wizard before the preview ${inspection.toFixed(3)} cores (load ${loadBefore}), ` +
          `preview open ${preview.toFixed(3)} cores (load ${loadPreview})`,
      );
      await desk.quit(app);
    }
    const before = median(results.map((r) => r.inspection));
    const open = median(results.map((r) => r.preview));
    console.log(
      `control panel web process over ${seconds} s (median of ${runs}): ` +
        `preview open ${open.toFixed(3)} cores, before the preview ${before.toFixed(3)} cores, ` +
        `ratio of the medians ${(open / before).toFixed(2)}`,
    );
    const lines = results.map((r) => `${r.load} ${r.preview / r.inspection}\n`).join("");
    const label = "ratio of the preview open to the wizard before it";
    process.stdout.write(await run(summary, [label, "1.2"], undefined, { input: lines }));
  },
  { timeout: 900000 },
);
