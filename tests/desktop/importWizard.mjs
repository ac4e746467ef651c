// The import wizard of the control panel, driven as a user does: through the Custom Figures tab
// and the GTK open dialog, to the inspection and on to the 3D preview.
import { waitFor } from "./support.mjs";

export const inWizard = { selector: "[role=dialog] button" };
export const nameField = { selector: "[role=dialog] input:not([type=range])" };
export const descriptionField = { selector: "[role=dialog] textarea" };
export const scaleSlider = { selector: '[role=dialog] input[aria-label="Figure Scale"]' };
export const previewCanvas = { selector: "[role=dialog] canvas" };

/** Opens the wizard and chooses `glb` in the open dialog; answers once its inspection shows. */
export async function chooseInWizard(desk, glb) {
  await desk.clickText("main", "Custom Figures");
  await desk.clickText("main", "Import Figure");
  await desk.clickText("main", "Choose GLB File", inWizard);
  const chooser = await desk.waitForDialog("the open dialog");
  await desk.answerFileDialog(chooser, "ctrl+l", glb);
  await waitFor(
    () => desk.request("main", { op: "locate", text: "Copy and Preview", ...inWizard }),
    "the inspection in the wizard",
  );
}

/** Copies the chosen file and waits until the preview has drawn it (saving is then enabled). */
export async function openPreview(desk) {
  await desk.clickText("main", "Copy and Preview", inWizard);
  await waitFor(
    async () =>
      (await desk.request("main", { op: "locate", text: "Save to Custom Figures", ...inWizard }))
        ?.enabled,
    "the preview ready",
  );
}

/** Saves the staged figure, closes the wizard and answers the saved figure, the only one. */
export async function saveInWizard(desk) {
  await desk.clickText("main", "Save to Custom Figures", inWizard);
  await desk.clickText("main", "Done", inWizard);
  const [record] = await waitFor(async () => {
    const list = await desk.invoke("main", "list_custom_figures");
    return list.length === 1 ? list : null;
  }, "the saved figure");
  return record;
}

/** The element of the control panel's page that `field` selects: its box, value and so on. */
export function locate(desk, field) {
  return desk.request("main", { op: "locate", ...field });
}

/** The element's box on the screen, in physical pixels. */
export async function screenBox(desk, field) {
  const [box, inner] = await waitFor(async () => {
    const found = await locate(desk, field);
    return found && [found, await desk.invoke("main", "plugin:window|inner_position")];
  }, `${field.selector} on the screen`);
  return {
    x: inner.x + Math.round(box.x * box.scale),
    y: inner.y + Math.round(box.y * box.scale),
    width: Math.round(box.width * box.scale),
    height: Math.round(box.height * box.scale),
  };
}

/** Pixels of a screenshot inside the box that have the test robot's orange body colour. */
export function robotPixelsIn(shot, { x: left, y: top, width, height }) {
  let count = 0;
  for (let y = top; y < top + height; y++) {
    for (let x = left; x < left + width; x++) {
      const [r, g, b] = shot.pixel(x, y);
      if (r > 170 && r - b > 110 && g < 150) count++;
    }
  }
  return count;
}

/** Clicks the middle of the element that `field` selects, with the mouse. */
export async function clickField(desk, field) {
  const box = await screenBox(desk, field);
  await desk.xdo(
    "mousemove",
    box.x + Math.round(box.width / 2),
    box.y + Math.round(box.height / 2),
    "click",
    1,
  );
}

/**
 * Clicks into a text field and waits for its caret, as a person does before typing: keys and
 * clicks reach the page by separate queues, so keys sent at once can land before the click.
 */
export async function clickIntoField(desk, field) {
  await clickField(desk, field);
  await waitFor(
    async () => (await locate(desk, field))?.focused,
    `${field.selector} focused by the click`,
  );
}
