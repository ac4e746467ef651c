// A normal start, with an XEmbed system tray as many desktops have, has no probe: without the test
// variable no page script talks to the suite and the pages write nothing to standard output, even
// once the display window shows its figure. GTK, GDK and GLib report no warning or critical, and
// SIGTERM ends the application with status 0.
import { journey } from "./harness.mjs";
import { assert, sleep, waitFor } from "./support.mjs";
import { waitForTrayIcon } from "./tray.mjs";

journey(
  "normal start has no probe",
  async (desk) => {
    const app = await desk.launch({ probe: false });
    const pet = await waitFor(async () => {
      const ids = (await desk.xdo("search", "--onlyvisible", "--name", "^Vellicor$")).split("\n");
      for (const id of ids.filter(Boolean)) {
        const text = await desk.xdo("getwindowgeometry", "--shell", id);
        const g = Object.fromEntries(
          text
            .trim()
            .split("\n")
            .map((l) => l.split("=")),
        );
        if (Number(g.WIDTH) < 600) return { x: +g.X, y: +g.Y, width: +g.WIDTH, height: +g.HEIGHT };
      }
      return null;
    }, "the display window on screen");
    await waitFor(
      async () => {
        const shot = await desk.screenshot("normal-start");
        const middle = {
          x: pet.x + pet.width / 3,
          y: pet.y + pet.height / 4,
          width: pet.width / 3,
          height: pet.height / 2,
        };
        for (const k of Object.keys(middle)) middle[k] = Math.round(middle[k]);
        return shot.differingFraction(middle) > 0.05;
      },
      "the figure drawn",
      { interval: 1000 },
    );
    // GTK complained, if at all, as the tray took the icon in.
    await waitForTrayIcon(desk);
    // A probe would have said hello at the page's load, before the figure was drawn; leave a
    // moment for a late one all the same.
    await sleep(1500);
    assert(
      desk.probe.hellos.length === 0,
      "a page said hello to the suite without the test variable",
    );
    assert(
      !/\[probe\]|console/i.test(app.log()),
      `the pages wrote to standard output:\n${app.log()}`,
    );
    const complaints = app.complaints();
    assert(complaints.length === 0, `GTK, GDK or GLib complained:\n${complaints.join("\n")}`);
    app.child.kill("SIGTERM");
    const code = await app.exited;
    assert(code === 0, `SIGTERM ended the application with ${code}`);
  },
  { tray: true },
);
