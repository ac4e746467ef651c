// First start: both windows appear; the display window is transparent around its figure (its
// corners show the desktop behind it, through the compositor) and the figure is drawn.
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";

const near = (a, b) => a.every((v, i) => Math.abs(v - b[i]) <= 6);

journey("first start", async (desk) => {
  // Without a compositor transparent pixels would be black: the desktop must be something else.
  assert(!near(desk.background, [0, 0, 0]), `the desktop behind the windows is black`);
  await desk.launch();
  const main = await desk.settledGeometry("main", (g) => g.visible, "the control panel shown");
  const pet = await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
  assert(
    pet.x >= main.x + main.width || pet.y >= main.y + main.height,
    `the display window should start beside the control panel: ${JSON.stringify({ main, pet })}`,
  );

  await waitFor(
    async () => {
      const shot = await desk.screenshot("first-start");
      const inset = 3;
      const corners = [
        [pet.x + inset, pet.y + inset],
        [pet.x + pet.width - 1 - inset, pet.y + inset],
        [pet.x + inset, pet.y + pet.height - 1 - inset],
        [pet.x + pet.width - 1 - inset, pet.y + pet.height - 1 - inset],
      ];
      for (const [x, y] of corners) {
        const color = shot.pixel(x, y);
        if (!near(color, desk.background)) throw new Error(`corner ${x},${y} shows ${color}`);
      }
      const figure = shot.differingFraction({
        x: Math.round(pet.x + pet.width * 0.3),
        y: Math.round(pet.y + pet.height * 0.2),
        width: Math.round(pet.width * 0.4),
        height: Math.round(pet.height * 0.6),
      });
      if (figure < 0.05) throw new Error(`the figure's middle is ${figure} lit`);
      const panel = shot.differingFraction({
        x: main.x + main.width / 2 - 50,
        y: main.y + main.height / 2 - 50,
        width: 100,
        height: 100,
      });
      if (panel < 0.95) throw new Error(`the control panel covers ${panel} of its middle`);
      return true;
    },
    "the figure drawn with transparent corners, beside the control panel",
    { interval: 1000 },
  );
  await desk.quit();
});
