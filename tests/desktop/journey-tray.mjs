// The tray's items clicked with the mouse, in an XEmbed system tray (trayer): the hide item hides
// the display window, the show item shows it again.
import { journey, waitFor } from "./lib.mjs";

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
    await waitFor(async () => {
      const icon = await desk.trayWindow();
      return icon && (await desk.windowBox(icon)).width > 8;
    }, "the application's icon in the system tray");
    await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");

    // The menu's items are rows of equal height from its top: "显示展柜" at 16 px, "隐藏展柜" at 41.
    const first = await openTrayMenu(desk);
    await desk.xdo("mousemove", first.x + first.width / 2, first.y + 41, "click", 1);
    await desk.settledGeometry("pet", (g) => !g.visible, "the display window hidden from the tray");

    const menu = await openTrayMenu(desk);
    await desk.xdo("mousemove", menu.x + menu.width / 2, menu.y + 16, "click", 1);
    await desk.settledGeometry("pet", (g) => g.visible, "the display window shown from the tray");
    await desk.quit();
  },
  { tray: true },
);
