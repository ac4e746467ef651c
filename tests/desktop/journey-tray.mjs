// The tray's items clicked with the mouse, in an XEmbed system tray (trayer): the hide item hides
// the display window, the show item shows it again, where it was even when its size changed while
// it was hidden.
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";
import { clickTrayItem, waitForTrayIcon } from "./tray.mjs";

journey(
  "the tray's show and hide items",
  async (desk) => {
    await desk.launch();
    await waitForTrayIcon(desk);
    await desk.waitForStage();
    await desk.settledGeometry("pet", (g) => g.visible && g.width === 264, "the display window shown");
    const placed = await desk.dragWindow("pet", { x: 14, y: 14 }, -600, -300);
    const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];

    await clickTrayItem(desk, "hide");
    await desk.settledGeometry("pet", (g) => !g.visible, "the display window hidden from the tray");

    // A new size chosen in the control panel meanwhile: the hidden window is resized about its
    // centre, not placed from where a hidden window seems to be.
    await desk.call("main", "store", "setSingleWindowSize", 1.3);
    await waitFor(async () => (await desk.state("pet")).store.singleWindowSize === 1.3, "the new size in the display window");

    await clickTrayItem(desk, "show");
    const shown = await desk.settledGeometry(
      "pet",
      (g) => g.visible && g.width === 312,
      "the display window shown from the tray at its new size",
    );
    const [px, py] = centre(placed);
    const [sx, sy] = centre(shown);
    assert(Math.abs(px - sx) <= 1 && Math.abs(py - sy) <= 1, `shown elsewhere: ${JSON.stringify(placed)} -> ${JSON.stringify(shown)}`);
    const saved = desk.readJson("window_position.json");
    assert(saved.x > 100 && saved.y > 100, `a place saved while hidden: ${JSON.stringify(saved)}`);
    await desk.quit();
  },
  { tray: true },
);
