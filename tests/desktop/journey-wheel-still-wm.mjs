// Under a window manager that keeps every window where it is (it answers each move with the frame
// unchanged, as tiling window managers do), wheel notches still resize the display window one after
// the other: the page takes the refusal as the answer instead of waiting seconds for a place that
// never comes. Five notches 150 ms apart end well within the 5 s a page waits for a window system
// that does not answer at all.
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";

const centre = (g) => [g.x + g.width / 2, g.y + g.height / 2];
const answerWaitMs = 5000;

journey(
  "wheel notches under a window manager that keeps the window where it is",
  async (desk) => {
    const px = (n) => n * desk.scale;
    const size = (w, h) => (g) => g.visible && g.width === px(w) && g.height === px(h);
    await desk.launch();
    await desk.waitForStage();
    const start = await desk.settledGeometry("pet", size(264, 330), "the single view at 1.1");
    await desk.xdo("mousemove", ...centre(start).map(Math.round));

    // Up and down again, five notches at a time. A loaded machine may be slow once: the five
    // notches count as ended too late only when every try is.
    const runs = [
      [4, [324, 405]],
      [5, [264, 330]],
    ];
    let took = [];
    for (let attempt = 1; attempt <= 3; attempt++) {
      took = [];
      for (const [button, [w, h]] of runs) {
        const began = Date.now();
        await desk.xdo("click", "--repeat", 5, "--delay", 150, button);
        await waitFor(async () => size(w, h)(await desk.geometry("pet")), `${w} x ${h}`);
        took.push(Date.now() - began);
        const now = await desk.settledGeometry("pet", size(w, h), `settled at ${w} x ${h}`);
        // The window manager kept the window's top-left corner where it was.
        assert(now.x === start.x && now.y === start.y, `the window moved to ${now.x},${now.y}`);
      }
      note(`attempt ${attempt}: five notches up took ${took[0]} ms, five down ${took[1]} ms`);
      if (took.every((ms) => ms < answerWaitMs - 1000)) break;
      assert(attempt < 3, `five notches took ${took.join(" and ")} ms: the page waited for an answer it had`);
    }
    await desk.quit();
  },
  { windowManager: "still" },
);
