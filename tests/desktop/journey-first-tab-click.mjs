// The first click after start-up counts: the user starts the application and clicks a tab of the
// control panel once, as soon as it is drawn, and again on a fresh start once the display window
// has come up beside it (and taken the focus), and in display mode once the display window has
// opened the panel; and once the user has flicked the display window
// (a press, a few pixels of motion and the release at once, so that the page asks for a
// window-manager move only after the button is up: such a move, once started, ate the next click,
// wherever it landed). Each time that one click opens the tab.
import { journey } from "./harness.mjs";
import { flick, waitForFigure, waitForReleases } from "./interactions.mjs";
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

  app = await desk.launch();
  const pet = await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
  await waitForFigure(desk, pet);
  // Pressed in the window's empty top-left corner, which drags the window.
  const asked = (await desk.state("pet")).sent["plugin:window|start_dragging"] ?? 0;
  await flick(desk, pet.x + 14, pet.y + 14, 30 * desk.scale, 20 * desk.scale);
  await desk.waitForSent("pet", "plugin:window|start_dragging", asked + 1);
  await waitForReleases(desk, "the flick");
  await desk.clickText("main", "Settings", { selector: "nav button" });
  await waitForOpenTab(desk, "Settings", "the settings opened by the first click after a flick");
  await desk.quit(app);

  // Display mode: the panel, its page started while it was hidden, opened from the display window.
  app = await desk.launch({ mode: "pet" });
  await desk.waitForStage();
  await desk.invoke("pet", "show_main_window");
  await desk.clickText("main", "Library", { selector: "nav button" });
  await waitForOpenTab(desk, "Library", "the library opened by the first click in display mode");
  await desk.quit(app);
});
