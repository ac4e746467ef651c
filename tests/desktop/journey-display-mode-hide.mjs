// Display mode: the control panel's page starts only once the display window has drawn its figure
// (or 15 s later). The user hides the display window from the tray before that: it stays hidden
// once the control panel's page has started and made its first show, and the tray's show item
// brings it back.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";
import { clickTrayItem, waitForTrayIcon } from "./tray.mjs";

const firstShowCommands = ["plugin:window|is_visible", "show_pet_window"];

/** When the control panel's page first asked about or showed the display window. */
function firstShowAt(desk) {
  return waitFor(async () => {
    const { sentAt } = await desk.state("main");
    const times = firstShowCommands.map((cmd) => sentAt[cmd]).filter(Boolean);
    return times.length > 0 ? Math.min(...times) : null;
  }, "the control panel's first show");
}

journey(
  "a display window hidden before the control panel's page starts",
  async (desk) => {
    // The hide must come before the control panel's first show; on a machine so busy that the
    // control panel's page is quicker than the tray, the journey starts again.
    for (let attempt = 1; ; attempt++) {
      await desk.launch({ mode: "pet", windows: [] });
      await waitForTrayIcon(desk); // setup showed the display window before it set up the tray
      await clickTrayItem(desk, "hide");
      const hiddenAt = Date.now();
      await waitFor(
        () => ["pet", "main"].every((kind) => desk.probe.hellos.some((h) => h.kind === kind)),
        "both pages",
      );
      const shownAt = await firstShowAt(desk);
      note(`the control panel's first show came ${shownAt - hiddenAt} ms after the hide`);
      if (shownAt > hiddenAt) break;
      assert(attempt < 3, "the control panel's first show came before the hide every time");
      await desk.quit();
    }

    // Hidden it stays once the control panel's page has had its answer whether the display window
    // is shown, and has run what that queued (a timer and its frames).
    await waitFor(
      async () => (await desk.state("main")).answered["plugin:window|is_visible"] > 0,
      "the control panel's answer whether the display window is shown",
    );
    await desk.settle("main");
    const pet = await desk.geometry("pet");
    assert(!pet.visible, `the display window was shown again: ${JSON.stringify(pet)}`);
    const { sent } = await desk.state("main");
    assert(!sent.show_pet_window, "the control panel showed the display window");

    await clickTrayItem(desk, "show");
    await desk.settledGeometry("pet", (g) => g.visible, "the display window shown from the tray");
    await desk.quit();
  },
  { tray: true },
);
