// A quick flick on the display window (a press, three small motions and the release with no delay
// between them) moves the window by the flick and leaves nothing stuck to the pointer: the window
// stays where it went as the pointer moves away, and the next click on the figure is a click. The
// same after a drag the window manager is too busy to take before the button is up (the window
// goes by the pointer's travel all the same), and after a drag ended with Escape (the window goes
// back). Every press reaches the page as one pointerdown and one pointerup.
import { journey } from "./harness.mjs";
import {
  expectInteractions,
  figureMiddle,
  flick,
  soundsOn,
  waitForFigure,
  waitForReleases,
} from "./interactions.mjs";
import { assert, note, waitFor } from "./support.mjs";

journey("a quick flick leaves the display window where it is", async (desk) => {
  await desk.launch();
  await soundsOn(desk);
  const start = await desk.settledGeometry(
    "pet",
    (g) => g.visible,
    "the display window shown",
  );
  await waitForFigure(desk, start);
  // The window's top-left corner is empty (transparent): a press there drags the window.
  let [px, py] = [start.x + 14, start.y + 14];
  const step = 10 * desk.scale;

  /**
   * The window is at the place expected, and stays there as the pointer moves away; then a click
   * on the figure is one click. Answers the window's place.
   */
  async function expectNothingStuck(what, expected) {
    const placed = await desk.settledGeometry(
      "pet",
      (g) => Math.abs(g.x - expected.x) <= 2 && Math.abs(g.y - expected.y) <= 2,
      `after ${what} the window at ${expected.x},${expected.y}`,
    );
    for (const [dx, dy] of [
      [-150, -120],
      [-300, -240],
    ]) {
      await desk.xdo(
        "mousemove",
        placed.x + 14 + dx * desk.scale,
        placed.y + 14 + dy * desk.scale,
      );
    }
    const after = await desk.settledGeometry("pet");
    assert(
      after.x === placed.x && after.y === placed.y,
      `after ${what} the window went with the pointer to ${after.x},${after.y} from ${placed.x},${placed.y}`,
    );
    const { x, y } = figureMiddle(placed);
    await expectInteractions(
      desk,
      `a click on the figure after ${what}`,
      () => desk.xdo("mousemove", x, y, "click", 1),
      1,
      1,
    );
    await waitFor(
      async () => !(await desk.state("pet")).store.isInteracting,
      "the reaction over",
    );
    const pointer = await waitForReleases(desk, what);
    assert(
      pointer.ups === pointer.downs,
      `after ${what}: ${pointer.downs} presses reached the page and ${pointer.ups} releases`,
    );
    note(`${what}: nothing stuck, ${pointer.downs} presses and releases`);
    return placed;
  }

  // Each flick goes the other way, from the window's top-left corner where it is.
  let place = start;
  for (let round = 1; round <= 3; round++) {
    const sign = round % 2 === 1 ? 1 : -1;
    const [dx, dy] = [sign * 3 * step, sign * 2 * step];
    await flick(desk, place.x + 14, place.y + 14, dx, dy);
    place = await expectNothingStuck(`flick ${round}`, {
      x: place.x + dx,
      y: place.y + dy,
    });
  }
  [px, py] = [place.x + 14, place.y + 14];

  // A window manager held still while the page asks for the move: it takes the request only once
  // the button is up again, and the application calls the move off (_NET_WM_MOVERESIZE_CANCEL, or
  // Escape where the window manager ignores that) and moves the window by the pointer's travel, as
  // the user dragged it. (It is stopped once the page has the press: a window manager may hold the
  // pointer at a press until it has seen it, to focus the window.)
  await heldStill();
  async function heldStill() {
    const wm = desk.windowManager.pid;
    const { sent, pointer } = await desk.state("pet");
    const asked = sent["plugin:window|start_dragging"] ?? 0;
    await desk.xdo("mousemove", px, py, "mousedown", 1);
    await waitFor(
      async () => (await desk.state("pet")).pointer.downs > pointer.downs,
      "the press on the page",
    );
    process.kill(wm, "SIGSTOP");
    try {
      // Up and left: the flicks leave the window against the work area's bottom edge.
      for (let i = 1; i <= 3; i++)
        await desk.xdo("mousemove", px - i * step, py - i * step);
      await desk.waitForSent("pet", "plugin:window|start_dragging", asked + 1);
      await desk.xdo("mouseup", 1);
      await waitForReleases(
        desk,
        "the release while the window manager is held still",
      );
    } finally {
      process.kill(wm, "SIGCONT");
    }
    place = await expectNothingStuck("a drag the window manager took up late", {
      x: place.x - 3 * step,
      y: place.y - 3 * step,
    });
    [px, py] = [place.x + 14, place.y + 14];
  }

  // A drag the user calls off with Escape: the window goes back, the release comes once.
  await desk.xdo("mousemove", px, py, "mousedown", 1);
  for (let i = 1; i <= 4; i++)
    await desk.xdo("mousemove", px + i * step, py + i * step);
  await waitFor(async () => {
    const g = await desk.geometry("pet");
    if (g.x !== place.x || g.y !== place.y) return true;
    await desk.xdo("mousemove", px + 4 * step + 1, py + 4 * step); // a late move follows the next motion
    await desk.xdo("mousemove", px + 4 * step, py + 4 * step);
    return false;
  }, "the window following the pointer");
  await desk.xdo("key", "Escape");
  await desk.settledGeometry(
    "pet",
    (g) => g.x === place.x && g.y === place.y,
    "the window back after Escape",
  );
  await desk.xdo("mouseup", 1);
  await expectNothingStuck("a drag ended with Escape", place);
  await desk.quit();
});
