// Wheel notches resize the display window around its centre; ended with SIGTERM and started again,
// the application opens the window where the user left it, at the size the notches gave it. A user
// who grows the window, restarts, shrinks it back and restarts, again and again, finds it where it
// began after every cycle: not a pixel of creep, at any scale.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];
const where = (g) => `${g.x},${g.y} ${g.width}x${g.height}`;
const cycles = 3;

journey(
  "the display window after wheel notches and restarts",
  async (desk) => {
    const px = (n) => n * desk.scale;
    const size = (w, h) => (g) => g.visible && g.width === px(w) && g.height === px(h);
    const samePlace = (a, b) =>
      a.x === b.x && a.y === b.y && a.width === b.width && a.height === b.height;

    /** Five notches of the wheel over the window's middle; answers the settled geometry. */
    const notches = async (from, button, [w, h], what) => {
      await desk.xdo("mousemove", ...centre(from).map(Math.round));
      await desk.xdo("click", "--repeat", 5, "--delay", 150, button);
      return desk.settledGeometry("pet", size(w, h), what);
    };

    /**
     * Once the place and the size factor are both written down, ends the application with
     * SIGTERM, starts it again and expects the window exactly where and as large as it was.
     */
    const restart = async (was, factor) => {
      await waitFor(() => {
        const { x, y } = desk.readJson("window_position.json");
        const { singleWindowSize } = desk.readJson("app_settings.json");
        return x === was.x && y === was.y && Math.abs(singleWindowSize - factor) < 1e-9;
      }, `the place ${was.x},${was.y} and the factor ${factor} saved`);
      desk.app.child.kill("SIGTERM");
      const code = await desk.app.exited;
      assert(code === 0, `SIGTERM ended the application with ${code}`);
      await desk.launch();
      await desk.waitForSent("main", "show_pet_window");
      const again = await desk.settledGeometry(
        "pet",
        size(was.width / desk.scale, was.height / desk.scale),
        `${was.width}x${was.height} after the restart`,
      );
      assert(
        samePlace(again, was),
        `after a restart the display window opened at ${where(again)}, not at ${where(was)}`,
      );
      return again;
    };

    await desk.launch();
    await desk.waitForStage();
    await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
    // Away from the screen's edges, so that only the centre rule places the window.
    const start = await desk.dragWindow("pet", { x: 14, y: 14 }, px(-700), px(-350));
    let first;
    let now = start;
    for (let cycle = 1; cycle <= cycles; cycle++) {
      // Five notches up: 1.1 to 1.35, around the centre.
      const grown = await notches(now, 4, [324, 405], "five notches up: 324 x 405");
      const [[sx, sy], [gx, gy]] = [centre(start), centre(grown)];
      assert(
        Math.abs(sx - gx) <= px(1) && Math.abs(sy - gy) <= px(1),
        `the centre moved: ${[sx, sy]} -> ${[gx, gy]}`,
      );
      first ??= grown;
      assert(
        samePlace(grown, first),
        `cycle ${cycle}: five notches up gave ${where(grown)}, the first cycle ${where(first)}`,
      );
      const big = await restart(grown, 1.35);

      // Five notches down: back to 1.1, where the cycle began.
      const back = await notches(big, 5, [264, 330], "five notches down: 264 x 330");
      assert(
        samePlace(back, start),
        `cycle ${cycle}: five notches down left the window at ${where(back)}, not at ${where(start)}`,
      );
      now = await restart(back, 1.1);
      note(`cycle ${cycle}: the window opened again at ${where(now)}`);
    }
    await desk.quit();
  },
  // Seven starts of the application; only a failure comes near this bound.
  { timeout: 1500000 },
);
