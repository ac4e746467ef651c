// The control panel's window as the X server and the window manager tell it (not as the
// application reads it): its inner box, its frame's box through _NET_FRAME_EXTENTS, and the work
// area the window manager publishes, which the whole frame must fit.
import { assert, note, run, waitFor } from "./support.mjs";

const numbers = (text) => (text.split("=")[1] ?? "").split(",").map((n) => Number(n.trim()));

/** The work area the window manager publishes: {x, y, width, height}. */
export async function workArea(desk) {
  const [x, y, width, height] = numbers(await run("xprop", ["-root", "_NET_WORKAREA"], desk.env));
  return { x, y, width, height };
}

/** The control panel's X window: {id, inner, frame, extents}, or null while it has no frame. */
export async function panelBoxes(desk) {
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
    return { id, inner, frame, extents: { left, right, top, bottom } };
  }
  return null;
}

const inside = (box, area) =>
  box.x >= area.x &&
  box.y >= area.y &&
  box.x + box.width <= area.x + area.width &&
  box.y + box.height <= area.y + area.height;

/**
 * Waits until the panel's frame lies in the work area and stays there for a second reading;
 * answers the panel's boxes (panelBoxes) then.
 */
export async function waitForPanelInside(desk, area, what) {
  let last;
  let previous;
  try {
    return await waitFor(
      async () => {
        previous = last;
        last = await panelBoxes(desk);
        const settled = last && JSON.stringify(last) === JSON.stringify(previous);
        return settled && inside(last.frame, area) && last;
      },
      what,
      // Only a frame that never settles inside waits this long.
      { interval: 400 },
    );
  } catch (error) {
    throw new Error(
      `${error.message}; work area ${JSON.stringify(area)}, last ${JSON.stringify(last)}`,
    );
  }
}

/**
 * Waits until the panel's frame lies in the work area and stays there (waitForPanelInside), then
 * checks that it is as wide as asked (1200) or the area allows, as tall as the area allows, and
 * placed as the fit puts it: its top at the area's top, centred across it, or at `at` (the
 * frame's top-left corner where the user left it), within a pixel each way.
 */
export async function expectPanelFitted(desk, area, what, { at } = {}) {
  const last = await waitForPanelInside(desk, area, what);
  const { inner, frame, extents } = last;
  const roomWidth = area.width - extents.left - extents.right;
  const roomHeight = area.height - extents.top - extents.bottom;
  assert(
    Math.abs(inner.width - Math.min(1200, roomWidth)) <= 1,
    `the panel is ${inner.width} wide where the work area leaves ${roomWidth}`,
  );
  assert(
    Math.abs(inner.height - roomHeight) <= 1,
    `the panel is ${inner.height} tall where the work area leaves ${roomHeight}`,
  );
  const place = at ?? { x: area.x + Math.floor((area.width - frame.width) / 2), y: area.y };
  assert(
    Math.abs(frame.x - place.x) <= 1 && Math.abs(frame.y - place.y) <= 1,
    `the panel's frame is at ${frame.x},${frame.y}, not at ${place.x},${place.y}`,
  );
  note(`${what}: frame ${JSON.stringify(frame)} in ${JSON.stringify(area)}`);
  return last;
}
