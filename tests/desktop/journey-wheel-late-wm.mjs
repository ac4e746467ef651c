// On a loaded machine the window manager applies a resize or a move long after the display window
// asked for it. Held still for most of each second here, it applies every change a second or so
// late; wheel notches are still applied one after the other around the window's centre.
import { journey } from "./harness.mjs";
import { assert, sleep, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];
const size = (w, h) => (g) => g.width === w && g.height === h;

/** Stops the window manager for `stopped` ms and lets it run for `running` ms, until ended. */
function slowDown(pid, stopped, running) {
  let on = true;
  const done = (async () => {
    while (on) {
      process.kill(pid, "SIGSTOP");
      await sleep(stopped);
      process.kill(pid, "SIGCONT");
      await sleep(running);
    }
  })();
  return async () => {
    on = false;
    await done;
  };
}

journey("wheel notches applied late by the window manager keep the centre", async (desk) => {
  await desk.launch();
  await desk.waitForStage();
  await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
  const start = await desk.dragWindow("pet", { x: 14, y: 14 }, -700, -350);
  await desk.xdo("mousemove", ...centre(start).map(Math.round));
  const factor = async () => (await desk.state("pet")).store.singleWindowSize;

  const resume = slowDown(desk.windowManager.pid, 1100, 100);
  try {
    // Notches faster than the window manager takes them, up and down again (odd steps of height):
    // each as soon as the page has taken the last one.
    let expected = 1.1;
    for (const button of [4, 4, 4, 5, 4, 4, 5, 5, 5, 5, 4, 5]) {
      expected += button === 4 ? 0.05 : -0.05;
      await desk.xdo("click", button);
      const want = expected;
      await waitFor(async () => Math.abs((await factor()) - want) < 1e-9, `the factor at ${want.toFixed(2)}`);
    }
    // Every step of the page applied, however late: the window at its first size again and its
    // place saved, as the page does after each step.
    await waitFor(async () => {
      const g = await desk.geometry("pet");
      const saved = desk.readJson("window_position.json");
      return size(264, 330)(g) && saved.x === g.x && saved.y === g.y;
    }, "the last step applied and saved", { timeout: 90000 });
  } finally {
    await resume();
  }
  const end = await desk.settledGeometry("pet", size(264, 330), "back at 264 x 330");
  const [[sx, sy], [ex, ey]] = [centre(start), centre(end)];
  assert(Math.abs(sx - ex) <= 1 && Math.abs(sy - ey) <= 1, `the centre moved from ${[sx, sy]} to ${[ex, ey]}`);
  await desk.quit();
}, { timeout: 300000 });
