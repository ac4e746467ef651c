// The control panel on a 1366 x 768 laptop screen with a panel along its bottom: the whole window,
// title bar included, lies in the work area as the X server and the window manager tell it (not
// as the application reads it), with its full width and as tall as the area allows. Hidden and
// shown again, it is still there. (openbox shrinks a window taller than the work area itself;
// xfwm4 does not, so this journey runs under both.)
import { spawn } from "node:child_process";
import { journey } from "./harness.mjs";
import { assert, note, run, waitFor } from "./support.mjs";

const numbers = (text) => (text.split("=")[1] ?? "").split(",").map((n) => Number(n.trim()));

/** The work area the window manager publishes: {x, y, width, height}. */
async function workArea(desk) {
  const [x, y, width, height] = numbers(await run("xprop", ["-root", "_NET_WORKAREA"], desk.env));
  return { x, y, width, height };
}

/** The control panel's X window: its inner box and its frame's box (through _NET_FRAME_EXTENTS). */
async function panelBoxes(desk) {
  const ids = await desk.xdo("search", "--onlyvisible", "--name", "^Vellicor$").catch(() => "");
  for (const id of ids.split("\n").filter(Boolean)) {
    const inner = await desk.windowBox(id);
    if (inner.width < 600) continue; // the display window
    const extents = await run("xprop", ["-id", id, "_NET_FRAME_EXTENTS"], desk.env);
    const [left, right, top, bottom] = numbers(extents);
    if ([left, right, top, bottom].some((n) => Number.isNaN(n))) return null;
    const frame = {
      x: inner.x - left,
      y: inner.y - top,
      width: inner.width + left + right,
      height: inner.height + top + bottom,
    };
    return { inner, frame, extents: { left, right, top, bottom } };
  }
  return null;
}

const inside = (box, area) =>
  box.x >= area.x &&
  box.y >= area.y &&
  box.x + box.width <= area.x + area.width &&
  box.y + box.height <= area.y + area.height;

/** Waits until the panel's frame lies in the work area and stays there for a second reading. */
async function expectPanelInside(desk, area, what) {
  let last;
  let previous;
  try {
    await waitFor(
      async () => {
        previous = last;
        last = await panelBoxes(desk);
        return (
          last &&
          JSON.stringify(last) === JSON.stringify(previous) &&
          inside(last.frame, area) &&
          last
        );
      },
      what,
      { interval: 400, timeout: 30000 },
    );
  } catch (error) {
    throw new Error(
      `${error.message}; work area ${JSON.stringify(area)}, last ${JSON.stringify(last)}`,
    );
  }
  const { inner, extents } = last;
  assert(inner.width === 1200, `the panel is ${inner.width} wide, not 1200`);
  // As tall as the area leaves room for (a pixel of rounding either way).
  const room = area.height - extents.top - extents.bottom;
  assert(
    Math.abs(inner.height - room) <= 1,
    `the panel is ${inner.height} tall where the work area leaves ${room}`,
  );
  note(`${what}: frame ${JSON.stringify(last.frame)} in ${JSON.stringify(area)}`);
}

journey(
  "the control panel fits a 1366 x 768 screen",
  async (desk) => {
    // A dock along the bottom reserves its strip: the work area is smaller than the screen.
    desk.keep(
      spawn(
        "trayer",
        ["--edge", "bottom", "--align", "left", "--widthtype", "percent", "--width", "100"]
          .concat(["--height", "30", "--SetDockType", "true", "--SetPartialStrut", "true"])
          .concat(["--transparent", "false"]),
        { env: desk.env, stdio: "ignore" },
      ),
    );
    const area = await waitFor(async () => {
      const now = await workArea(desk);
      return now.height > 0 && now.height < 768 && now;
    }, "the dock's strip taken from the work area");

    await desk.launch();
    await expectPanelInside(desk, area, "the panel in the work area at start");

    await desk.invoke("main", "plugin:window|hide");
    await waitFor(async () => (await panelBoxes(desk)) === null, "the panel hidden");
    await desk.invoke("pet", "show_main_window");
    await expectPanelInside(desk, area, "the panel in the work area when shown again");
  },
  { screen: { width: 1366, height: 768 } },
);
