// A logout right after the wheel: five notches, SIGTERM at once (within the 500 ms the size factor
// waits for the burst to end), then a start: the display window opens at the size the notches
// gave it, its centre where it was. Done twice, so what one quit kept survives the next.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];

journey(
  "the display window after wheel notches and an immediate SIGTERM",
  async (desk) => {
    const px = (n) => n * desk.scale;
    const size = (w, h) => (g) =>
      g.visible && g.width === px(w) && g.height === px(h);
    await desk.launch();
    await desk.waitForStage();
    await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
    // Away from the screen's edges, so that only the centre rule places the window.
    const start = await desk.dragWindow(
      "pet",
      { x: 14, y: 14 },
      px(-700),
      px(-350),
    );
    const [cx, cy] = centre(start);

    // Five notches up (1.1 to 1.35), then five down (back to 1.1), each burst ended by SIGTERM.
    const rounds = [
      { button: 4, factor: 1.35, width: 324, height: 405 },
      { button: 5, factor: 1.1, width: 264, height: 330 },
    ];
    for (const [i, { button, factor, width, height }] of rounds.entries()) {
      await desk.xdo("mousemove", Math.round(cx), Math.round(cy));
      await desk.xdo("click", "--repeat", 5, "--delay", 60, button);
      // Once the page has taken the last notch, the quit comes at once, well before the factor's
      // own save would.
      await waitFor(async () => {
        const { store } = await desk.state("pet");
        return Math.abs(store.singleWindowSize - factor) < 1e-9;
      }, `the factor ${factor} in the display window's store`);
      desk.app.child.kill("SIGTERM");
      const code = await desk.app.exited;
      assert(code === 0, `SIGTERM ended the application with ${code}`);

      await desk.launch();
      await desk.waitForSent("main", "show_pet_window");
      const again = await desk.settledGeometry(
        "pet",
        size(width, height),
        `${width} x ${height} after the restart`,
      );
      const [ax, ay] = centre(again);
      assert(
        Math.abs(ax - cx) <= px(1) && Math.abs(ay - cy) <= px(1),
        `round ${i + 1}: the centre moved from ${[cx, cy]} to ${[ax, ay]} across the quit`,
      );
      note(`round ${i + 1}: ${width} x ${height}, centre ${ax},${ay}`);
    }
    await desk.quit();
  },
);
