// The display window grows (the page asks for a larger size, as it does right after start) while
// its page has not drawn a frame at the new size yet: the area the growth uncovers must stay
// transparent, never a light bar along the window's edge. The page's web process is held with
// SIGSTOP so that the unpainted moment lasts until the screenshot.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";
import { holdDisplayPage } from "./webProcesses.mjs";

journey("the display window grows before its page draws", async (desk) => {
  const app = await desk.launch({ mode: "pet" });
  await desk.waitForStage();
  // Away from the screen's edge, so that the grown part is on the screen.
  await desk.invoke("main", "plugin:window|set_position", {
    label: "pet",
    value: { type: "Physical", x: 600 * desk.scale, y: 300 * desk.scale },
  });
  const before = await desk.settledGeometry(
    "pet",
    (g) => g.y === 300 * desk.scale,
  );
  note(`display window ${JSON.stringify(before)}`);
  const grow = 60 * desk.scale;
  const pid = await holdDisplayPage(desk, app.child.pid);
  try {
    const size = (name) =>
      desk.invoke("main", `plugin:window|${name}`, { label: "pet" });
    await desk.invoke("main", "plugin:window|set_size", {
      label: "pet",
      value: {
        type: "Physical",
        width: before.width,
        height: before.height + grow,
      },
    });
    await waitFor(
      async () => (await size("outer_size")).height === before.height + grow,
      "the display window's new height",
    );
    const place = await size("outer_position");
    // The uncovered band, inset so that the window's own edge pixels do not count.
    const band = {
      x: place.x + 4,
      y: place.y + before.height + 4,
      width: before.width - 8,
      height: grow - 8,
    };
    // Whatever paints the band does so right after the resize: wait until two shots agree.
    let last;
    const shot = await waitFor(async () => {
      const now = await desk.screenshot("grown");
      const fraction = now.differingFraction(band);
      const same = last !== undefined && Math.abs(last - fraction) < 0.01;
      last = fraction;
      return same ? now : null;
    }, "a steady picture of the grown window");
    const opaque = shot.differingFraction(band);
    const sample = shot.pixel(
      band.x + band.width / 2,
      band.y + band.height / 2,
    );
    note(
      `uncovered band: ${(opaque * 100).toFixed(1)} % not background, middle ${sample}`,
    );
    assert(
      opaque < 0.02,
      `the uncovered band is painted (${sample}), not transparent`,
    );
  } finally {
    process.kill(pid, "SIGCONT");
  }
  await desk.quit(app);
});
