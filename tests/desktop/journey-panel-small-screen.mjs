// The control panel on a 1366 x 768 laptop screen with a panel along its bottom: the whole window,
// title bar included, lies in the work area as the X server and the window manager tell it (not
// as the application reads it), with its full width and as tall as the area allows, its top at
// the area's top. Hidden and shown again, it is still there. (openbox shrinks a window taller
// than the work area itself; xfwm4 does not; icewm lets the border of a window as large as the
// area lie past its edge: this journey runs under all three.)
import { spawn } from "node:child_process";
import { journey } from "./harness.mjs";
import { expectPanelFitted, panelBoxes, workArea } from "./panelWindow.mjs";
import { waitFor } from "./support.mjs";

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
    await expectPanelFitted(desk, area, "the panel in the work area at start");

    await desk.invoke("main", "plugin:window|hide");
    await waitFor(async () => (await panelBoxes(desk)) === null, "the panel hidden");
    await desk.invoke("pet", "show_main_window");
    await expectPanelFitted(desk, area, "the panel in the work area when shown again");
  },
  { screen: { width: 1366, height: 768 } },
);
