// The tray's items clicked with the mouse, in an XEmbed system tray (trayer): the hide item hides
// the display window, the show item shows it again, where it was even when its size changed while
// it was hidden.
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";

/** Clicks the tray icon and waits for its menu; answers the menu's place and size. */
async function openTrayMenu(desk) {
  await waitFor(async () => (await desk.menus()).length === 0, "no menu open");
  const icon = await desk.windowBox(await desk.trayWindow());
  await desk.xdo("mousemove", icon.x + icon.width / 2, icon.y + icon.height / 2, "click", 1);
  const [menu] = await waitFor(async () => {
    const shown = await desk.menus();
    return shown.length === 1 ? shown : null;
  }, "the tray's menu");
  return desk.windowBox(menu);
}

journey(
  "the tray's show and hide items",
  async (desk) => {
    await desk.launch();
    await desk.waitForTrayIcon();
    await desk.waitForStage();
    await desk.settledGeometry("pet", (g) => g.visible && g.width === 264, "the display window shown");
    const placed = await desk.dragWindow("pet", { x: 14, y: 14 }, -600, -300);
    const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];

    // The menu's items are rows of equal height from its top: "显示展柜" at 16 px, "隐藏展柜" at 41.
    const first = await openTrayMenu(desk);
    await desk.xdo("mousemove", first.x + first.width / 2, first.y + 41, "click", 1);
    await desk.settledGeometry("pet", (g) => !g.visible, "the display window hidden from the tray");

    // A new size chosen in the control panel meanwhile: the hidden window is resized about its
    // centre, not placed from where a hidden window seems to be.
    await desk.call("main", "store", "setSingleWindowSize", 1.3);
    await waitFor(async () => (await desk.state("pet")).store.singleWindowSize === 1.3, "the new size in the display window");

    const menu = await openTrayMenu(desk);
    await desk.xdo("mousemove", menu.x + menu.width / 2, menu.y + 16, "click", 1);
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
