// Sixty wheel notches up to the largest size and sixty back down to the smallest leave the
// display window's centre where it was, in the single view and in the showcase. Every notch moves
// the window by half the change of its size, and half of an odd change is not a whole pixel (on a
// HiDPI screen, at a scale of 2, not a whole logical pixel). Sizes are logical pixels, read as
// physical ones (times the session's scale factor); the centre ends within one logical pixel.
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];
const size = (desk, w, h) => (g) => g.width === w * desk.scale && g.height === h * desk.scale;

/** Turns the wheel 60 notches up and 60 down over the window's middle; answers the two centres. */
async function upAndDown(desk, factorKey, largest, smallest) {
  const start = await desk.settledGeometry("pet");
  await desk.xdo("mousemove", ...centre(start).map(Math.round));
  const factor = async () => (await desk.state("pet")).store[factorKey];
  // A notch every 150 ms, as a hand turns the wheel: most are applied one by one.
  await desk.xdo("click", "--repeat", 60, "--delay", 150, 4);
  await waitFor(async () => (await factor()) === 2, `${factorKey} up to 2`);
  await desk.settledGeometry("pet", size(desk, ...largest), `the largest window, ${largest.join(" x ")}`);
  await desk.xdo("click", "--repeat", 60, "--delay", 150, 5);
  await waitFor(async () => (await factor()) === 0.5, `${factorKey} down to 0.5`);
  const end = await desk.settledGeometry("pet", size(desk, ...smallest), `the smallest window, ${smallest.join(" x ")}`);
  const [[sx, sy], [ex, ey]] = [centre(start), centre(end)];
  const close = (a, b) => Math.abs(a - b) <= desk.scale;
  assert(close(sx, ex) && close(sy, ey), `${factorKey}: the centre moved from ${[sx, sy]} to ${[ex, ey]}`);
}

journey("sixty wheel notches up and down keep the display window's centre", async (desk) => {
  const px = (n) => n * desk.scale;
  await desk.launch();
  await desk.waitForStage();
  await desk.settledGeometry("pet", size(desk, 264, 330), "the single view at 1.1");
  // Near the middle of the screen, so that even the largest window keeps clear of the edges and
  // only the centre rule places it.
  await desk.dragWindow("pet", { x: 14, y: 14 }, px(-700), px(-350));
  await upAndDown(desk, "singleWindowSize", [480, 600], [120, 150]);

  // The showcase of two shipped figures, at its own size factor.
  await desk.call("pet", "store", "setShowcasePetIds", ["zibbo-01", "zibbo-02"]);
  await desk.call("pet", "store", "setDisplayMode", "showcase");
  await waitFor(async () => (await desk.state("pet")).view.mode === "showcase", "the showcase's stage");
  await desk.settledGeometry("pet", size(desk, 360, 378), "the showcase at 1.2");
  await upAndDown(desk, "showcaseWindowSize", [600, 630], [150, 158]);
  await desk.quit();
}, { timeout: 420000 });
