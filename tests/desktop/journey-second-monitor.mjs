// Two monitors: the display window dragged onto the second one stays there when it is shown again
// (show_pet_window, as the control panel and the tray's show item call it) and after a restart.
import { journey } from "./harness.mjs";
import { assert } from "./support.mjs";

const monitors = [
  { x: 0, y: 0, width: 1920, height: 1080 },
  { x: 1920, y: 0, width: 1280, height: 1024 },
];

journey(
  "the display window on a second monitor",
  async (desk) => {
    await desk.launch();
    await desk.settledGeometry("pet", (g) => g.visible);
    const left = await desk.dragWindow("pet", { x: 14, y: 14 }, 1000, -300);
    // Beyond 500 pixels right of the primary monitor, inside the second one.
    assert(left.x >= 2420 && left.x + left.width <= 3200, `not on the second monitor: ${left.x}`);

    const shown = await desk.invoke("main", "show_pet_window", { hideMain: false });
    assert(
      shown.position.x === left.x && shown.position.y === left.y,
      `show_pet_window moved the window from ${left.x},${left.y} to ${JSON.stringify(shown.position)}`,
    );
    await desk.expectPetPlaceAfterRestart(left);
    await desk.quit();
  },
  { monitors },
);
