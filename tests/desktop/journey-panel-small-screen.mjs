// The control panel on a 1366 x 768 laptop screen with a panel along its bottom: the whole window,
// title bar included, lies in the work area as the X server and the window manager tell it (not
// as the application reads it), with its full width and as tall as the area allows, its top at
// the area's top. Dragged by its title bar, it stays where the user left it, and there it shows
// again when hidden and shown. (openbox shrinks a window taller than the work area itself; xfwm4
// does not; icewm lets the border of a window as large as the area lie past its edge: this
// journey runs under all three.)
import { spawn } from "node:child_process";
import { dragBy, journey } from "./harness.mjs";
import { expectPanelFitted, panelBoxes, workArea } from "./panelWindow.mjs";
import { note, waitFor } from "./support.mjs";

journey(
  "the control panel fits a 1366 x 768 screen",
  async (desk) => {
    // A dock along the bottom reserves its strip: the work area is smaller than the screen.
    desk.keep(
      spawn(
        "trayer",
        ["--edge", "bottom", "--align", "left", "--widthtype", "percent", "--width", "100"]
          .concat(["--height", "30", "--SetDockType", "true", "--SetPartialStrut", "true"])
          .concat(["--transparent", "false"]),
        { env: desk.env, stdio: "ignore" },
      ),
    );
    // (A window manager's own task bar may have taken a strip before it: the dock's is waited for.)
    const area = await waitFor(async () => {
      const now = await workArea(desk);
      return now.height > 0 && now.height <= 768 - 30 && now;
    }, "the dock's strip taken from the work area");

    await desk.launch();
    const { frame } = await expectPanelFitted(desk, area, "the panel in the work area at start");

    // Dragged by its title bar, it stays where the user put it: the fit is over.
    const by = -60;
    await dragBy(desk, frame.x + 300, frame.y + Math.min(10, frame.height / 2), by, 0);
    let last;
    let previous;
    await waitFor(
      async () => {
        previous = last;
        last = await panelBoxes(desk);
        return (
          last &&
          JSON.stringify(last) === JSON.stringify(previous) &&
          Math.abs(last.frame.x - (frame.x + by)) <= 2 &&
          Math.abs(last.frame.y - frame.y) <= 2
        );
      },
      `the panel left where it was dragged, ${by} px across`,
      { interval: 1000 },
    ).catch((error) => {
      throw new Error(`${error.message}; last ${JSON.stringify(last)}`);
    });
    note(`dragged: frame ${JSON.stringify(last.frame)}`);

    await desk.invoke("main", "plugin:window|hide");
    await waitFor(async () => (await panelBoxes(desk)) === null, "the panel hidden");
    await desk.invoke("pet", "show_main_window");
    await expectPanelFitted(desk, area, "the panel where it was left when shown again", {
      at: { x: last.frame.x, y: last.frame.y },
    });
  },
  { screen: { width: 1366, height: 768 } },
);
