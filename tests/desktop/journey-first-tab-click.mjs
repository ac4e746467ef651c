// The first click after start-up counts: the user starts the application and clicks a tab of the
// control panel once, as soon as it is drawn, and again on a fresh start once the display window
// has come up beside it (and taken the focus), and in display mode once the display window has
// opened the panel; each time that one click opens the tab.
import { journey } from "./harness.mjs";
import { note, waitFor } from "./support.mjs";

/** Waits until the navigation marks the tab as the open one. */
function waitForOpenTab(desk, name, what) {
  return waitFor(
    () =>
      desk.request("main", {
        op: "locate",
        text: name,
        selector: "nav button[aria-current]",
      }),
    what,
    { timeout: 15000 },
  );
}

journey("the first click on a tab after start-up opens it", async (desk) => {
  let app = await desk.launch();
  await desk.clickText("main", "Library", { selector: "nav button" });
  await waitForOpenTab(desk, "Library", "the library opened by the first click, at once");
  await desk.quit(app);

  app = await desk.launch();
  await desk.waitForSent("main", "show_pet_window");
  await waitFor(
    async () => (await desk.invoke("pet", "plugin:window|is_focused")) === true,
    "the display window shown and focused",
  );
  note("display window focused");
  await desk.clickText("main", "Settings", { selector: "nav button" });
  await waitForOpenTab(
    desk,
    "Settings",
    "the settings opened by the first click after the display",
  );
  await desk.quit(app);

  // Display mode: the panel, its page started while it was hidden, opened from the display window.
  app = await desk.launch({ mode: "pet" });
  await desk.waitForStage();
  await desk.invoke("pet", "show_main_window");
  await desk.clickText("main", "Library", { selector: "nav button" });
  await waitForOpenTab(desk, "Library", "the library opened by the first click in display mode");
  await desk.quit(app);
});
