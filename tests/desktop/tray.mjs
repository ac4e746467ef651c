// Shared steps of the tray journeys (journey option tray): the application's icon in the system
// tray and its menu's items, clicked with the mouse.
import { waitFor } from "./support.mjs";

// The menu's items are rows of equal height from its top: the middle of each, in pixels.
const itemMiddles = { show: 16, hide: 41 };

/** Waits until the application's icon shows in the system tray. */
export function waitForTrayIcon(desk) {
  return waitFor(async () => {
    const icon = await desk.trayWindow();
    return icon && (await desk.windowBox(icon)).width > 8;
  }, "the application's icon in the system tray");
}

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

/** Opens the tray's menu and clicks its item "显示展柜" (show) or "隐藏展柜" (hide). */
export async function clickTrayItem(desk, item) {
  const menu = await openTrayMenu(desk);
  await desk.xdo("mousemove", menu.x + menu.width / 2, menu.y + itemMiddles[item], "click", 1);
}
