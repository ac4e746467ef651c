// The control panel under a window manager that sets the frame late (as a busy one does): the
// frame, title bar included, comes 3 s after the map, and the panel must still end up wholly
// inside the 1366 x 768 screen, as tall as the frame leaves room for, and stay there.
import { journey } from "./harness.mjs";
import { assert, note, run, waitFor } from "./support.mjs";

const numbers = (text) =>
  (text.split("=")[1] ?? "").split(",").map((n) => Number(n.trim()));

async function panelFrame(desk) {
  const ids = await desk
    .xdo("search", "--onlyvisible", "--name", "^Vellicor$")
    .catch(() => "");
  for (const id of ids.split("\n").filter(Boolean)) {
    const inner = await desk.windowBox(id);
    if (inner.width < 600) continue; // the display window
    const [left, right, top, bottom] = numbers(
      await run("xprop", ["-id", id, "_NET_FRAME_EXTENTS"], desk.env),
    );
    if ([left, right, top, bottom].some((n) => Number.isNaN(n))) return null; // no frame yet
    return {
      inner,
      top,
      bottom,
      frame: {
        x: inner.x - left,
        y: inner.y - top,
        width: inner.width + left + right,
        height: inner.height + top + bottom,
      },
    };
  }
  return null;
}

journey(
  "the control panel fits once a late frame comes",
  async (desk) => {
    const [x, y, width, height] = numbers(
      await run("xprop", ["-root", "_NET_WORKAREA"], desk.env),
    );
    const area = { x, y, width, height };
    await desk.launch();
    let last;
    let previous;
    const inside = (f) =>
      f.x >= area.x &&
      f.y >= area.y &&
      f.x + f.width <= area.x + area.width &&
      f.y + f.height <= area.y + area.height;
    try {
      await waitFor(
        async () => {
          previous = last;
          last = await panelFrame(desk);
          return (
            last &&
            JSON.stringify(last) === JSON.stringify(previous) &&
            inside(last.frame)
          );
        },
        "the panel's frame inside the screen",
        { interval: 500, timeout: 300000 },
      );
    } catch (error) {
      throw new Error(
        `${error.message}; area ${JSON.stringify(area)}, last ${JSON.stringify(last)}`,
      );
    }
    const room = area.height - last.top - last.bottom;
    assert(
      Math.abs(last.inner.height - room) <= 1,
      `the panel is ${last.inner.height} tall, room ${room}`,
    );
    note(`frame ${JSON.stringify(last.frame)} in ${JSON.stringify(area)}`);
    await desk.screenshot("panel-late-frame");
  },
  { screen: { width: 1366, height: 768 }, windowManager: "late-frame" },
);
