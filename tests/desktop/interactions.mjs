// What the display window's figure does for the user's clicks: reactions and interface sounds, as
// the probe counts them (state.interactions).
import { assert, waitFor } from "./support.mjs";

/** Switches the interface sounds on, as the user does in the control panel. */
export async function soundsOn(desk) {
  await desk.call("main", "store", "toggleSound");
  await waitFor(
    async () => (await desk.state("pet")).store.soundEnabled,
    "sounds on in the display",
  );
}

/** Where the figure stands in a display window of the geometry. */
export function figureMiddle(g) {
  return {
    x: g.x + Math.round(g.width / 2),
    y: g.y + Math.round(g.height * 0.55),
  };
}

/** Waits until the figure is drawn in the middle of the display window of the geometry. */
export function waitForFigure(desk, g) {
  return waitFor(async () => {
    const shot = await desk.screenshot("figure");
    const { x, y } = figureMiddle(g);
    return shot.differingFraction({ x: x - 10, y: y - 10, width: 20, height: 20 }) > 0.9;
  }, "the figure drawn in the middle of the display window");
}

/** Runs a gesture and expects the counts to grow by the given numbers, and no more after it. */
export async function expectInteractions(desk, what, gesture, reactions, sounds) {
  const counts = async () => (await desk.state("pet")).interactions;
  const { interactions: before, pointer } = await desk.state("pet");
  await gesture();
  if (reactions > 0) {
    await waitFor(
      async () => (await counts()).reactions >= before.reactions + reactions,
      `a reaction to ${what}`,
    );
  }
  // A second reaction or sound follows the release at once or from a timer it queued: once the
  // page has had the gesture's releases and run a timer and a frame since, it would have come.
  await waitFor(async () => {
    const now = (await desk.state("pet")).pointer;
    return now.downs > pointer.downs && now.ups >= now.downs;
  }, `the page's release after ${what}`);
  await desk.settle("pet");
  const after = await counts();
  assert(
    after.reactions - before.reactions === reactions && after.sounds - before.sounds === sounds,
    `${what}: ${after.reactions - before.reactions} reactions and ${after.sounds - before.sounds} sounds, expected ${reactions} and ${sounds}`,
  );
}

/**
 * A quick flick: a press at (x, y), `steps` small motions by (dx, dy) in all, and the release, in
 * one run of xdotool with no delay between them.
 */
export function flick(desk, x, y, dx, dy, steps = 3) {
  const motions = [];
  for (let i = 1; i <= steps; i++) {
    motions.push("mousemove", Math.round(x + (dx * i) / steps), Math.round(y + (dy * i) / steps));
  }
  return desk.xdo("mousemove", x, y, "mousedown", 1, ...motions, "mouseup", 1);
}

/** Waits until every primary press the display window's page saw has ended in its release. */
export function waitForReleases(desk, what) {
  return waitFor(async () => {
    const { pointer } = await desk.state("pet");
    return pointer.ups >= pointer.downs && pointer;
  }, `the page's pointerup for every press (${what})`);
}
