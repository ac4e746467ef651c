// Wheel notches resize the display window around its centre; ended with SIGTERM and started again,
// the application opens the window where the user left it, at the size the notches gave it.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];

journey("the display window after wheel notches and a restart", async (desk) => {
  const px = (n) => n * desk.scale;
  const size = (w, h) => (g) => g.visible && g.width === px(w) && g.height === px(h);
  await desk.launch();
  await desk.waitForStage();
  await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
  // Away from the screen's edges, so that only the centre rule places the window.
  const start = await desk.dragWindow("pet", { x: 14, y: 14 }, px(-700), px(-350));
  await desk.xdo("mousemove", ...centre(start).map(Math.round));

  for (let round = 1; round <= 2; round++) {
    // Five notches up: 1.1 to 1.35.
    await desk.xdo("click", "--repeat", 5, "--delay", 150, 4);
    const grown = await desk.settledGeometry("pet", size(324, 405), "five notches up: 324 x 405");
    const [[sx, sy], [gx, gy]] = [centre(start), centre(grown)];
    assert(
      Math.abs(sx - gx) <= px(1) && Math.abs(sy - gy) <= px(1),
      `the centre moved: ${[sx, sy]} -> ${[gx, gy]}`,
    );
    // Both the size factor and the place written down, then the application is ended.
    await waitFor(() => {
      const { x, y } = desk.readJson("window_position.json");
      const { singleWindowSize } = desk.readJson("app_settings.json");
      return x === grown.x && y === grown.y && Math.abs(singleWindowSize - 1.35) < 1e-9;
    }, `the place ${grown.x},${grown.y} and the factor 1.35 saved`);
    desk.app.child.kill("SIGTERM");
    const code = await desk.app.exited;
    assert(code === 0, `SIGTERM ended the application with ${code}`);

    await desk.launch();
    await desk.waitForSent("main", "show_pet_window");
    const again = await desk.settledGeometry("pet", size(324, 405), "324 x 405 after the restart");
    assert(
      Math.abs(again.x - grown.x) <= px(1) && Math.abs(again.y - grown.y) <= px(1),
      `after a restart the display window opened at ${again.x},${again.y}, not at ${grown.x},${grown.y}`,
    );
    note(`round ${round}: the window opened again at ${again.x},${again.y}`);
    if (round === 1) {
      // Back to 1.1 for the next round, the centre where it was.
      await desk.xdo("mousemove", ...centre(again).map(Math.round));
      await desk.xdo("click", "--repeat", 5, "--delay", 150, 5);
      const back = await desk.settledGeometry("pet", size(264, 330), "five notches down: 264 x 330");
      assert(
        Math.abs(back.x - start.x) <= px(1) && Math.abs(back.y - start.y) <= px(1),
        `five notches down left the window at ${back.x},${back.y}, not at ${start.x},${start.y}`,
      );
    }
  }
  await desk.quit();
});
