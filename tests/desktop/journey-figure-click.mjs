// A click on the figure makes one reaction and at most one sound; a long press, a Ctrl-drag that
// turns the figure, and a window drag that starts and ends over the figure make neither (a click
// is a release within 300 ms of a press that moved at most 6 px).
import { dragBy, journey } from "./harness.mjs";
import { assert, sleep, waitFor } from "./support.mjs";

journey("click the figure", async (desk) => {
  await desk.launch();
  // Sound effects on, as the user switches them in the control panel.
  await desk.call("main", "store", "toggleSound");
  await waitFor(
    async () => (await desk.state("pet")).store.soundEnabled,
    "sounds on in the display",
  );
  const pet = await desk.settledGeometry(
    "pet",
    (g) => g.visible,
    "the display window shown",
  );
  const middle = (g) => ({
    x: g.x + Math.round(g.width / 2),
    y: g.y + Math.round(g.height * 0.55),
  });
  await waitFor(async () => {
    const shot = await desk.screenshot("figure");
    const { x, y } = middle(pet);
    return (
      shot.differingFraction({ x: x - 10, y: y - 10, width: 20, height: 20 }) >
      0.9
    );
  }, "the figure drawn in the middle of the display window");

  const counts = async () => (await desk.state("pet")).interactions;
  /** Runs a gesture and expects the counts to grow by the given numbers, and no more after it. */
  const expectAfter = async (what, gesture, reactions, sounds) => {
    const before = await counts();
    await gesture();
    if (reactions > 0) {
      await waitFor(
        async () => (await counts()).reactions >= before.reactions + reactions,
        `a reaction to ${what}`,
      );
    }
    await sleep(1500); // a second reaction or sound would have come by now
    const after = await counts();
    assert(
      after.reactions - before.reactions === reactions &&
        after.sounds - before.sounds === sounds,
      `${what}: ${after.reactions - before.reactions} reactions and ${after.sounds - before.sounds} sounds, expected ${reactions} and ${sounds}`,
    );
  };

  const { x, y } = middle(pet);
  await expectAfter(
    "a click on the figure",
    () => desk.xdo("mousemove", x, y, "click", 1),
    1,
    1,
  );
  // The figure stays busy while the reaction lasts (at most 5 s); let it come to rest.
  await waitFor(
    async () => !(await desk.state("pet")).store.isInteracting,
    "the reaction over",
  );

  await expectAfter(
    "a long press on the figure",
    async () => {
      await desk.xdo("mousemove", x, y, "mousedown", 1);
      await sleep(700);
      await desk.xdo("mouseup", 1);
    },
    0,
    0,
  );

  const yaw = (await desk.state("pet")).view.yaw;
  await expectAfter(
    "a Ctrl-drag on the figure",
    async () => {
      await desk.xdo("keydown", "ctrl");
      await dragBy(desk, x, y, 80, 0);
      await desk.xdo("keyup", "ctrl");
      await waitFor(
        async () => (await desk.state("pet")).view.yaw !== yaw,
        "the figure turned",
      );
    },
    0,
    0,
  );

  await expectAfter(
    "a window drag from the figure",
    async () => {
      await dragBy(desk, x, y, -300, -200);
      // The window follows the pointer, so the release is over the figure again.
      await desk.settledGeometry(
        "pet",
        (g) => g.x < pet.x - 200,
        "the window dragged away",
      );
    },
    0,
    0,
  );
  await desk.quit();
});
