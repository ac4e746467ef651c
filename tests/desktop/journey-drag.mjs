// Dragging the display window by an empty spot moves it (through the window manager) every time:
// six drags in a row, each the other way, each move the window by the distance dragged and save
// its place; a click on the figure right after a drag makes one reaction and one sound; after
// quitting and starting again the window opens where it was left.
import { journey } from "./harness.mjs";
import {
  expectInteractions,
  figureMiddle,
  soundsOn,
  waitForFigure,
  waitForReleases,
} from "./interactions.mjs";
import { note, waitFor } from "./support.mjs";

journey(
  "drag the display window again and again",
  async (desk) => {
    await desk.launch();
    await soundsOn(desk);
    const shown = await desk.settledGeometry("pet", (g) => g.visible);
    await waitForFigure(desk, shown);

    const savedAt = ({ x, y }) =>
      waitFor(() => {
        const p = desk.readJson("window_position.json");
        return p.x === x && p.y === y && p;
      }, `the place ${x},${y} saved`);
    let moved;
    for (let drag = 1; drag <= 6; drag++) {
      const [dx, dy] = drag % 2 === 1 ? [-420, -300] : [420, 300];
      // The window's top-left corner is empty (transparent): a press there drags the window. A press
      // that the page does not see leaves the window where it is.
      moved = await desk.dragWindow("pet", { x: 14, y: 14 }, dx, dy, { timeout: 15000 });
      await savedAt(moved);
      note(`drag ${drag} moved the window to ${moved.x},${moved.y}`);
      // The page has had the drag's release before the next press.
      await waitForReleases(desk, `drag ${drag}`);
    }

    await desk.dragWindow("pet", { x: 14, y: 14 }, -200, -100, { timeout: 15000 });
    const { x, y } = figureMiddle(await desk.geometry("pet"));
    await expectInteractions(
      desk,
      "a click on the figure right after a drag",
      () => desk.xdo("mousemove", x, y, "click", 1),
      1,
      1,
    );

    await desk.expectPetPlaceAfterRestart(await savedAt(await desk.geometry("pet")));
    await desk.quit();
  },
  { timeout: 420000 },
);
