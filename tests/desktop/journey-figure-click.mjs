// A click on the figure makes one reaction and at most one sound; a long press, a Ctrl-drag that
// turns the figure, and a window drag that starts and ends over the figure make neither (a click
// is a release within 300 ms of a press that moved at most 6 px).
import { dragBy } from "./gestures.mjs";
import { journey } from "./harness.mjs";
import { expectInteractions, figureMiddle, soundsOn, waitForFigure } from "./interactions.mjs";
import { sleep, waitFor } from "./support.mjs";

journey("click the figure", async (desk) => {
  await desk.launch();
  await soundsOn(desk);
  const pet = await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
  await waitForFigure(desk, pet);

  const { x, y } = figureMiddle(pet);
  await expectInteractions(
    desk,
    "a click on the figure",
    () => desk.xdo("mousemove", x, y, "click", 1),
    1,
    1,
  );
  // The figure stays busy while the reaction lasts (at most 5 s); let it come to rest.
  await waitFor(async () => !(await desk.state("pet")).store.isInteracting, "the reaction over");

  await expectInteractions(
    desk,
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
  await expectInteractions(
    desk,
    "a Ctrl-drag on the figure",
    async () => {
      await desk.xdo("keydown", "ctrl");
      await dragBy(desk, x, y, 80, 0);
      await desk.xdo("keyup", "ctrl");
      await waitFor(async () => (await desk.state("pet")).view.yaw !== yaw, "the figure turned");
    },
    0,
    0,
  );

  await expectInteractions(
    desk,
    "a window drag from the figure",
    async () => {
      await dragBy(desk, x, y, -300, -200);
      // The window follows the pointer, so the release is over the figure again.
      await desk.settledGeometry("pet", (g) => g.x < pet.x - 200, "the window dragged away");
    },
    0,
    0,
  );
  await desk.quit();
});
