// The wheel over the display window resizes it by 0.05 of its factor a notch, between 0.5 and 2,
// keeping its centre. GTK applies a size later than it is asked for: sizes are read once settled.
// Sizes are logical pixels, read as physical ones (times the session's scale factor).
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];

journey("wheel resizes the display window", async (desk) => {
  const px = (n) => n * desk.scale;
  const size = (w, h) => (g) => g.width === px(w) && g.height === px(h);
  await desk.launch();
  await desk.waitForStage();
  await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
  // Away from the screen's edges, so that only the centre rule places the window.
  const start = await desk.dragWindow("pet", { x: 14, y: 14 }, px(-700), px(-350));
  await desk.xdo("mousemove", ...centre(start).map(Math.round));

  await desk.xdo("click", 4);
  const grown = await desk.settledGeometry("pet", size(276, 345), "one notch up: 1.15");
  const [sx, sy] = centre(start);
  const [gx, gy] = centre(grown);
  assert(Math.abs(sx - gx) <= px(1) && Math.abs(sy - gy) <= px(1), `the centre moved: ${[sx, sy]} -> ${[gx, gy]}`);

  // A quick burst of notches, each asked for before the window has taken the last one's size,
  // still ends with the centre where it was (each step may round by half a pixel).
  await desk.xdo("click", "--repeat", 4, "--delay", 30, 4);
  const burst = await desk.settledGeometry("pet", size(324, 405), "four notches up: 1.35");
  const [bx, by] = centre(burst);
  assert(Math.abs(sx - bx) <= px(2) && Math.abs(sy - by) <= px(2), `the centre moved in a burst: ${[sx, sy]} -> ${[bx, by]}`);

  // Down to the lower limit, 0.5 of 240 x 300, and further notches change nothing.
  const factor = async () => (await desk.state("pet")).store.singleWindowSize;
  await waitFor(async () => (await factor()) === 0.5 || void (await desk.xdo("click", "--repeat", 4, "--delay", 40, 5)), "the factor down to 0.5");
  const smallest = await desk.settledGeometry("pet", size(120, 150), "120 x 150 at 0.5");
  await desk.xdo("mousemove", ...centre(smallest).map(Math.round));
  await desk.xdo("click", "--repeat", 3, "--delay", 40, 5);
  await desk.settledGeometry("pet", size(120, 150), "still 120 x 150");
  assert((await factor()) === 0.5, "the factor went below 0.5");

  // Up to the upper limit, 2 times 240 x 300, kept 18 pixels inside the work area.
  await waitFor(async () => (await factor()) === 2 || void (await desk.xdo("click", "--repeat", 6, "--delay", 40, 4)), "the factor up to 2");
  await desk.xdo("click", "--repeat", 3, "--delay", 40, 4);
  const largest = await desk.settledGeometry("pet", size(480, 600), "480 x 600 at 2");
  assert((await factor()) === 2, "the factor went above 2");
  const area = largest.workArea;
  assert(
    largest.x >= area.x + 18 &&
      largest.y >= area.y + 18 &&
      largest.x + largest.width <= area.x + area.width - 18 &&
      largest.y + largest.height <= area.y + area.height - 18,
    `the window left the work area's margin: ${JSON.stringify(largest)}`,
  );
  await desk.quit();
});
