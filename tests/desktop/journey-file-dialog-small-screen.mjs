// The open dialog on a 1366 x 768 screen: GTK's chooser opens taller than the screen, and its
// frame (title bar included) must lie wholly inside the work area so that its buttons can be
// pressed. Opened twice: cancelled with Escape, then opened again.
import { journey } from "./harness.mjs";
import { inWizard } from "./importWizard.mjs";
import { assert, note, run, waitFor } from "./support.mjs";

const numbers = (text) =>
  (text.split("=")[1] ?? "").split(",").map((n) => Number(n.trim()));

async function expectDialogInside(desk, area, what) {
  const dialog = await desk.waitForDialog(what);
  let last;
  let previous;
  await waitFor(
    async () => {
      const inner = await desk.windowBox(dialog);
      const [l, r, t, b] = numbers(
        await run("xprop", ["-id", dialog, "_NET_FRAME_EXTENTS"], desk.env),
      );
      if ([l, r, t, b].some((n) => Number.isNaN(n))) return false;
      previous = last;
      last = {
        x: inner.x - l,
        y: inner.y - t,
        width: inner.width + l + r,
        height: inner.height + t + b,
      };
      return (
        JSON.stringify(last) === JSON.stringify(previous) &&
        last.x >= area.x &&
        last.y >= area.y &&
        last.x + last.width <= area.x + area.width &&
        last.y + last.height <= area.y + area.height
      );
    },
    `${what} inside the work area`,
    { interval: 500, timeout: 300000 },
  ).catch((error) => {
    throw new Error(
      `${error.message}; area ${JSON.stringify(area)}, last ${JSON.stringify(last)}`,
    );
  });
  note(`${what}: frame ${JSON.stringify(last)} in ${JSON.stringify(area)}`);
  await desk.screenshot("file-dialog");
  await desk.xdo("key", "Escape");
  await desk.waitForNoDialog(`${what} closed`);
}

journey(
  "the open dialog fits a 1366 x 768 screen",
  async (desk) => {
    const [x, y, width, height] = numbers(
      await run("xprop", ["-root", "_NET_WORKAREA"], desk.env),
    );
    const area = { x, y, width, height };
    assert(height > 0, "no work area");
    await desk.launch();
    await desk.clickText("main", "Custom Figures");
    await desk.clickText("main", "Import Figure");
    for (const time of ["first", "second"]) {
      await desk.clickText("main", "Choose GLB File", inWizard);
      await expectDialogInside(desk, area, `the open dialog, ${time} time`);
    }
  },
  { screen: { width: 1366, height: 768 } },
);
