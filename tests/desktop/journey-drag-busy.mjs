// Dragging the display window while its page is busy (a loaded machine): the page gets the press,
// the motions and the release only after the button is up, and asks for the move too late for the
// window manager. The window still ends where it was dragged, drag after drag, each the other
// way, and its place is saved; a click on the figure after them is one click.
import { journey } from "./harness.mjs";
import { dragBy } from "./gestures.mjs";
import {
  expectInteractions,
  figureMiddle,
  soundsOn,
  waitForFigure,
  waitForReleases,
} from "./interactions.mjs";
import { assert, note, waitFor } from "./support.mjs";

// Long enough for the whole gesture to fall inside it on a busy machine; the journey checks that
// it did.
const busyMs = 15000;

journey(
  "drag the display window while its page is busy",
  async (desk) => {
    await desk.launch();
    await soundsOn(desk);
    const shown = await desk.settledGeometry("pet", (g) => g.visible);
    await waitForFigure(desk, shown);

    for (let drag = 1; drag <= 3; drag++) {
      const start = await desk.settledGeometry("pet");
      const [dx, dy] = (drag % 2 === 1 ? [-300, -200] : [240, 130]).map(
        (d) => d * desk.scale,
      );
      const { sent } = await desk.state("pet");
      const asked = sent["plugin:window|start_dragging"] ?? 0;
      desk.probe.busySince.delete("pet");
      const busy = desk.request("pet", { op: "busy", ms: busyMs }, 180000);
      await waitFor(
        () => desk.probe.busySince.has("pet"),
        "the display page busy",
      );
      // The window's top-left corner is empty (transparent): a press there drags the window.
      await dragBy(desk, start.x + 14, start.y + 14, dx, dy);
      const releasedAt = Date.now();
      const { until } = await busy;
      assert(
        releasedAt < until,
        `drag ${drag}: the release came ${releasedAt - until} ms after the page was busy again`,
      );
      await desk.waitForSent("pet", "plugin:window|start_dragging", asked + 1);
      const target = { x: start.x + dx, y: start.y + dy };
      const near = (g) =>
        Math.abs(g.x - target.x) <= 2 && Math.abs(g.y - target.y) <= 2;
      const moved = await desk.settledGeometry(
        "pet",
        near,
        `drag ${drag}: the window at ${target.x},${target.y} (from ${start.x},${start.y})`,
      );
      await waitFor(() => {
        const p = desk.readJson("window_position.json");
        return p.x === moved.x && p.y === moved.y;
      }, `drag ${drag}: the place ${moved.x},${moved.y} saved`);
      await waitForReleases(desk, `drag ${drag}`);
      note(
        `drag ${drag} on a busy page moved the window to ${moved.x},${moved.y}`,
      );
    }

    const { x, y } = figureMiddle(await desk.settledGeometry("pet"));
    await expectInteractions(
      desk,
      "a click on the figure after the drags",
      () => desk.xdo("mousemove", x, y, "click", 1),
      1,
      1,
    );
    await desk.quit();
  },
  { timeout: 900000 },
);
