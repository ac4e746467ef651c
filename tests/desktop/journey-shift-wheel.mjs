// Shift+wheel over the display window zooms the single view's camera (distance 1.5 to 4) and, in
// the showcase, scales the stage (0.75 to 1.8), both ways, and leaves the window's size alone.
// WebKitGTK reports a Shift+wheel notch as a sideways scroll (delta x, delta y 0).
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";

async function shiftWheel(desk, button, notches, delay = 40) {
  await desk.xdo("keydown", "shift");
  await desk.xdo("click", "--repeat", notches, "--delay", delay, button);
  await desk.xdo("keyup", "shift");
}

/** Turns the wheel with Shift until read() gives the limit; it must never pass it. */
async function shiftWheelTo(desk, button, read, limit, what) {
  await waitFor(async () => {
    if ((await read()) === limit) return true;
    await shiftWheel(desk, button, 5);
    return false;
  }, what);
  await shiftWheel(desk, button, 3);
  const after = await read();
  assert(after === limit, `${what}: passed the limit (${after})`);
}

async function pointAtMiddle(desk, g) {
  await desk.xdo("mousemove", Math.round(g.x + g.width / 2), Math.round(g.y + g.height / 2));
}

journey("shift+wheel zooms and scales", async (desk) => {
  await desk.launch();
  await desk.waitForStage();
  await pointAtMiddle(desk, await desk.settledGeometry("pet", (g) => g.width === 264));
  const state = () => desk.state("pet");
  const distance = async () => (await state()).view.distance;

  const first = await distance();
  await shiftWheel(desk, 5, 1);
  await waitFor(async () => (await distance()) > first, "one Shift+wheel notch down zooms out");
  const one = (await distance()) - first;
  // Five notches a hand's pace apart, then five sent at once, before the page can draw between
  // them: each notch counts, however fast they come.
  for (const [delay, pace] of [
    [150, "slow"],
    [0, "fast"],
  ]) {
    const from = await distance();
    await shiftWheel(desk, 5, 5, delay);
    let seen = from;
    await waitFor(
      async () => Math.abs((seen = await distance()) - (from + 5 * one)) < 1e-9,
      `five ${pace} notches zooming out by ${5 * one} from ${from}`,
      // Notches that did not count never arrive: only a fault waits this long.
      { timeout: 120000 },
    ).catch((error) => {
      throw new Error(`${error.message}; they zoomed ${(seen - from) / one} notches' worth`);
    });
  }
  await shiftWheelTo(desk, 5, distance, 4, "the camera out to 4");
  await shiftWheelTo(desk, 4, distance, 1.5, "the camera in to 1.5");
  const single = await state();
  assert(single.store.singleWindowSize === 1.1, "Shift+wheel changed the window's size factor");

  // The showcase of two shipped figures.
  await desk.call("pet", "store", "setShowcasePetIds", ["zibbo-01", "zibbo-02"]);
  await desk.call("pet", "store", "setDisplayMode", "showcase");
  await pointAtMiddle(desk, await desk.settledGeometry("pet", (g) => g.width === 360 && g.height === 378));
  await waitFor(async () => (await state()).view.mode === "showcase", "the showcase's stage");
  const camera = (await state()).view.distance;
  const scale = async () => (await state()).store.showcaseStageScale;
  const before = await scale();
  await shiftWheel(desk, 4, 1);
  await waitFor(async () => Math.abs((await scale()) - (before + 0.06)) < 1e-9, "one notch up: +0.06");
  await shiftWheelTo(desk, 4, scale, 1.8, "the stage up to 1.8");
  await shiftWheelTo(desk, 5, scale, 0.75, "the stage down to 0.75");
  const showcase = await state();
  assert(showcase.store.showcaseWindowSize === 1.2, "Shift+wheel changed the showcase window's size");
  assert(showcase.view.distance === camera, "Shift+wheel in the showcase moved the camera");
  await desk.quit();
});
