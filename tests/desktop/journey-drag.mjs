// Dragging the display window by an empty spot moves it (through the window manager), and after
// quitting and starting again it opens where it was left.
import { journey } from "./harness.mjs";
import { waitFor } from "./support.mjs";

journey("drag the display window", async (desk) => {
  await desk.launch();
  await desk.settledGeometry("pet", (g) => g.visible);
  // The window's top-left corner is empty (transparent): a press there drags the window.
  const moved = await desk.dragWindow("pet", { x: 14, y: 14 }, -420, -300);
  const saved = await waitFor(() => {
    const p = desk.readJson("window_position.json");
    return p.x === moved.x && p.y === moved.y && p;
  }, "the new place saved");

  await desk.expectPetPlaceAfterRestart(saved);
  await desk.quit();
});
