// The control panel under a window manager that sets the frame late (as a busy one does): the
// frame, title bar included, comes 3 s after the map, and the panel must still end up wholly
// inside the 1366 x 768 screen, as tall as the frame leaves room for, and stay there.
import { journey } from "./harness.mjs";
import { waitForPanelInside, workArea } from "./panelWindow.mjs";
import { assert, note } from "./support.mjs";

journey(
  "the control panel fits once a late frame comes",
  async (desk) => {
    const area = await workArea(desk);
    await desk.launch();
    const last = await waitForPanelInside(desk, area, "the panel's frame inside the screen");
    const room = area.height - last.extents.top - last.extents.bottom;
    assert(
      Math.abs(last.inner.height - room) <= 1,
      `the panel is ${last.inner.height} tall, room ${room}`,
    );
    note(`frame ${JSON.stringify(last.frame)} in ${JSON.stringify(area)}`);
    await desk.screenshot("panel-late-frame");
  },
  { screen: { width: 1366, height: 768 }, windowManager: "late-frame" },
);
