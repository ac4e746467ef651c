// Typing in the import wizard while its 3D preview is open, at a normal pace: every character
// shows in the field at once, a click into the other field once the typed name shows loses
// nothing and mixes nothing up, the scale slider still redraws the preview, and the saved figure keeps the
// typed name and a thumbnail of the model.
import { execFile } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { robotGlb } from "../../web/tests/pages/customFigureFixtures.mjs";
import { journey } from "./harness.mjs";
import {
  chooseInWizard,
  clickField,
  clickIntoField,
  descriptionField,
  locate,
  nameField,
  openPreview,
  previewCanvas,
  robotPixelsIn,
  saveInWizard,
  scaleSlider,
  screenBox,
} from "./importWizard.mjs";
import { assert, note, run, waitFor } from "./support.mjs";

const keyDelayMs = 110; // a steady typist's pace
const typedName = "Weathered brass automaton with a lantern";
const typedDescription = "Found in the attic";
const shownWithin = 2000;

/** Waits until the fields hold the texts; fails unless they do within 2 s of `lastKey`. */
async function expectFields(desk, expected, lastKey, what) {
  let seen = [];
  const heldAt = await waitFor(
    async () => {
      seen = await Promise.all(expected.map(([field]) => locate(desk, field)));
      return seen.every((found, i) => found?.value === expected[i][1]) && Date.now();
    },
    what,
    { timeout: shownWithin * 5, interval: 50 },
  ).catch(() => null);
  const values = JSON.stringify(seen.map((found) => found?.value));
  assert(heldAt !== null, `${what}: the fields hold ${values}`);
  assert(
    heldAt - lastKey <= shownWithin,
    `${what}: shown ${heldAt - lastKey} ms after the last key, not within ${shownWithin} ms`,
  );
  note(`${what}: shown within ${heldAt - lastKey} ms of the last key`);
}

async function previewRobotPixels(desk) {
  return robotPixelsIn(await desk.screenshot("preview"), await screenBox(desk, previewCanvas));
}

journey("typing in the import wizard beside its preview", async (desk) => {
  assert(typedName.length === 40, "the name to type has 40 characters");
  const glb = path.join(desk.work, "figures", "Robot.glb");
  fs.mkdirSync(path.dirname(glb));
  fs.writeFileSync(glb, await robotGlb());

  // A key held longer than the repeat delay by a busy xdotool would repeat: no repeat at all.
  await run("xset", ["r", "off"], desk.env);
  await desk.launch();
  await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
  await chooseInWizard(desk, glb);
  await openPreview(desk);
  const drawn = await waitFor(async () => {
    const count = await previewRobotPixels(desk);
    return count > 200 && count;
  }, "the robot drawn in the preview");
  note(`preview ready, ${drawn} robot pixels`);

  await clickIntoField(desk, nameField);
  await desk.xdo("key", "ctrl+a");
  await desk.xdo("type", "--delay", keyDelayMs, typedName);
  await expectFields(desk, [[nameField, typedName]], Date.now(), "40 characters typed");

  // Again, and on into the description with a click as soon as the name shows whole, as a person
  // clicks once they see what they typed. Keys and clicks reach the page by separate queues, so a
  // click sent while keys are still queued can land before them.
  await desk.xdo("key", "ctrl+a", "BackSpace");
  await desk.xdo("type", "--delay", keyDelayMs, typedName);
  await expectFields(desk, [[nameField, typedName]], Date.now(), "the name typed again");
  await clickIntoField(desk, descriptionField);
  await desk.xdo("type", "--delay", keyDelayMs, typedDescription);
  await expectFields(
    desk,
    [
      [nameField, typedName],
      [descriptionField, typedDescription],
    ],
    Date.now(),
    "the name and, after a click, the description",
  );

  // A click in the middle of the scale slider sets about 1.4: the robot grows at once.
  await clickField(desk, scaleSlider);
  await waitFor(
    async () => (await previewRobotPixels(desk)) > drawn * 1.5,
    "the robot drawn larger after the scale slider moved",
  );

  const record = await saveInWizard(desk);
  assert(
    record.name === typedName && record.description === typedDescription,
    `saved figure: ${JSON.stringify(record)}`,
  );
  assert(record.displayConfig.display_scale > 1.2, `saved scale ${record.displayConfig.display_scale}`);
  // The thumbnail is a picture drawn for the capture: the robot, not an empty canvas.
  const thumbnail = path.join(desk.appData, "custom-models", record.id, "thumbnail.png");
  const { stdout } = await promisify(execFile)("convert", [
    thumbnail,
    "-alpha",
    "extract",
    "-format",
    "%[fx:mean]",
    "info:",
  ]);
  assert(Number(stdout) > 0.02, `the thumbnail is ${Number(stdout) * 100} % opaque`);
  await desk.quit();
});
