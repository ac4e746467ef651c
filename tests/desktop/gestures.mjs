// Gestures of the mouse on the display, made of real X input (xdotool): a press, moves in steps
// as a hand makes them, a release. What the figure does for them is in interactions.mjs.
import { waitFor } from "./support.mjs";

/** Presses at (x, y) and moves by (dx, dy) in steps as a hand does, the button still down. */
async function pressAndMove(desk, x, y, dx, dy, steps) {
  await desk.xdo("mousemove", x, y, "mousedown", 1);
  for (let i = 1; i <= steps; i++) {
    await desk.xdo("mousemove", Math.round(x + (dx * i) / steps), Math.round(y + (dy * i) / steps));
  }
}

/**
 * Presses at (x, y), moves by (dx, dy) in steps as a hand does, and releases at once (for a window
 * drag that must follow the pointer, desk.dragWindow waits for it before the release).
 */
export async function dragBy(desk, x, y, dx, dy, steps = 12) {
  await pressAndMove(desk, x, y, dx, dy, steps);
  await desk.xdo("mouseup", 1);
}

/** Adds the gestures that need the application's windows to a desktop class (application.mjs). */
export const withGestures = (Desktop) =>
  class extends Desktop {
    /**
     * Drags a window with the mouse: presses at (x, y) inside it (offset from its top-left
     * corner), moves by (dx, dy) in steps as a hand does and releases once the window has
     * followed (the page starts the window manager's move only after it has seen the pointer
     * move). Answers the window's settled geometry. Options: steps (pointer moves), timeout (ms
     * for the window to follow).
     */
    async dragWindow(kind, { x, y }, dx, dy, { steps = 12, timeout = 60000 } = {}) {
      const start = await this.geometry(kind);
      const [px, py] = [start.x + x, start.y + y];
      await pressAndMove(this, px, py, dx, dy, steps);
      let nudge = 0;
      const followed = (g) =>
        Math.abs(g.x - (start.x + dx)) <= 2 && Math.abs(g.y - (start.y + dy)) <= 2;
      await waitFor(
        async () => {
          if (followed(await this.geometry(kind))) return true;
          // A move that started late follows the next motion of the pointer.
          nudge = 1 - nudge;
          await this.xdo("mousemove", px + dx + nudge, py + dy);
          await this.xdo("mousemove", px + dx, py + dy);
          return false;
        },
        `the ${kind} window following the pointer by ${dx},${dy}`,
        { timeout },
      );
      await this.xdo("mouseup", 1);
      return this.settledGeometry(kind, followed, `the ${kind} window left where it was dragged`);
    }
  };
