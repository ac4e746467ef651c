// A figure of the user's own, end to end through the GTK dialogs: import a GLB through the open
// dialog (its path typed after ctrl+L), save it, show it on the display window, export it through
// the save dialog, delete it after the confirmation (declined once, then accepted), and import the
// exported package (the native command; the control panel offers no way to start it). The dialogs,
// which the page gives no title, are titled with the product's name. GTK, GDK and GLib report no
// warning or critical all the while.
import { execFile } from "node:child_process";
import { createHash } from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { promisify } from "node:util";
import { robotGlb, zeroPaddedGlb } from "../../web/tests/pages/customFigureFixtures.mjs";
import { journey } from "./harness.mjs";
import { inWizard, robotPixelsIn, saveInWizard } from "./importWizard.mjs";
import { assert, note, screen, waitFor } from "./support.mjs";

const onCard = (id) => ({ selector: `[data-figure-id="${id}"] button` });
const sha256 = (bytes) => createHash("sha256").update(bytes).digest("hex");

/** Pixels of the display window that have the robot's orange body colour. */
async function robotPixels(desk) {
  return robotPixelsIn(await desk.screenshot("display"), await desk.geometry("pet"));
}
const robotShown = async (desk) => (await robotPixels(desk)) > 1500;
const robotGone = async (desk) => (await robotPixels(desk)) < 300;

/** Waits until the figure's card in the control panel shows its thumbnail. */
function waitForCardPicture(desk, id) {
  const picture = { op: "locate", selector: `[data-figure-id="${id}"] img` };
  return waitFor(async () => (await desk.request("main", picture))?.loaded, `${id}'s card picture`);
}

async function zipEntry(file, name) {
  const { stdout } = await promisify(execFile)("unzip", ["-p", file, name], {
    encoding: "buffer",
    maxBuffer: 64 << 20,
  });
  return stdout;
}

/** A dialog the page gave no title of its own is titled with the product's name. */
async function expectProductTitle(desk, dialog, what) {
  const title = await desk.windowTitle(dialog);
  assert(title === "Vellicor", `${what} is titled "${title}", not "Vellicor"`);
}

journey("import, show, export, delete and re-import a custom figure", async (desk) => {
  const glb = path.join(desk.work, "figures", "Robot.glb");
  fs.mkdirSync(path.dirname(glb));
  // Its JSON chunk is padded with zero bytes, as some exporters write it: the preview and the
  // display window's web engine must load it all the same.
  const model = zeroPaddedGlb(await robotGlb());
  assert(model[model.readUInt32LE(12) + 19] === 0, "the JSON chunk ends in a zero byte");
  fs.writeFileSync(glb, model);

  await desk.launch();
  await desk.settledGeometry("pet", (g) => g.visible, "the display window shown");
  await waitFor(() => robotGone(desk), "the default figure on the display window");
  await desk.clickText("main", "Custom Figures");
  await desk.clickText("main", "Import Figure");
  await desk.clickText("main", "Choose GLB File", inWizard);
  const chooser = await desk.waitForDialog("the open dialog");
  await expectProductTitle(desk, chooser, "the open dialog");

  // While the dialog waits for an answer the control panel takes no input: a click on the choose
  // button beside the dialog opens no second dialog.
  const choose = await desk.request("main", { op: "locate", text: "Choose GLB File", ...inWizard });
  const inner = await desk.invoke("main", "plugin:window|inner_position");
  const box = await desk.windowBox(chooser);
  const aside = screen.width - box.width;
  assert(
    aside > inner.x + choose.x + choose.width + 10,
    "the open dialog is too wide to move aside",
  );
  await desk.xdo("windowmove", chooser, aside, box.y);
  let last;
  await waitFor(async () => {
    const now = await desk.windowBox(chooser);
    const settled = last && now.x === last.x && now.y === last.y && Math.abs(now.x - aside) < 20;
    last = now;
    return settled;
  }, "the open dialog moved aside");
  await desk.clickText("main", "Choose GLB File", inWizard);
  await desk.waitForDialog("the open dialog alone, with the keyboard");
  await desk.answerFileDialog(chooser, "ctrl+l", glb);
  note("file chosen");
  await waitFor(
    () => desk.request("main", { op: "locate", text: glb, selector: "[role=dialog] code" }),
    "the chosen path in the wizard",
  );
  await desk.clickText("main", "Copy and Preview", inWizard);
  // Enabled once the preview has drawn the staged model; the name is the file's.
  const record = await saveInWizard(desk);
  assert(
    record.name === "Robot" &&
      record.sourceFileName === "Robot.glb" &&
      record.sha256 === sha256(model) &&
      record.thumbnailFile === "thumbnail.png",
    `saved figure: ${JSON.stringify(record)}`,
  );
  await waitForCardPicture(desk, record.id);
  note("saved");

  await desk.clickText("main", "Display", onCard(record.id));
  await waitFor(
    async () => (await desk.state("pet")).store.currentPet?.id === record.id,
    "the figure chosen in the display window",
  );
  await waitFor(() => robotShown(desk), "the figure drawn in the display window");
  note("displayed");

  // Typed without the extension: the page adds it.
  const exports = path.join(desk.work, "exports");
  fs.mkdirSync(exports);
  await desk.clickText("main", "Export Package", onCard(record.id));
  const saver = await desk.waitForDialog("the save dialog");
  await expectProductTitle(desk, saver, "the save dialog");
  await desk.answerFileDialog(saver, "ctrl+a", path.join(exports, "robot-package"));
  const pkg = path.join(exports, "robot-package.kestufigure");
  await waitFor(() => fs.existsSync(pkg), "the exported package");
  assert(
    fs.readdirSync(exports).join() === "robot-package.kestufigure",
    `export folder holds ${fs.readdirSync(exports)}`,
  );
  const { stdout: names } = await promisify(execFile)("unzip", ["-Z1", pkg]);
  assert(
    names.trim().split("\n").join() === "manifest.json,model.glb,thumbnail.png,provenance.json",
    `package entries: ${names}`,
  );
  const manifest = JSON.parse(await zipEntry(pkg, "manifest.json"));
  assert(
    manifest.name === "Robot" && manifest.model_sha256 === sha256(model),
    `package manifest: ${JSON.stringify(manifest)}`,
  );
  assert((await zipEntry(pkg, "model.glb")).equals(model), "the packaged model is not the GLB");
  note("exported");

  await desk.clickText("main", "Delete", onCard(record.id));
  const confirmation = await desk.waitForDialog("the delete confirmation");
  await expectProductTitle(desk, confirmation, "the delete confirmation");
  await desk.xdo("key", "Escape");
  await desk.waitForNoDialog("the delete confirmation declined");
  await desk.clickText("main", "Delete", onCard(record.id));
  await desk.waitForDialog("the delete confirmation again");
  await desk.xdo("key", "Return");
  await desk.waitForNoDialog("the delete confirmation accepted");
  await waitFor(
    async () => (await desk.invoke("main", "list_custom_figures")).length === 0,
    "the figure deleted",
  );
  await waitFor(
    async () => (await desk.state("pet")).store.currentPet?.id !== record.id,
    "the display window back on the default figure",
  );
  await waitFor(() => robotGone(desk), "the figure gone from the display window");
  const sent = (await desk.state("main")).sent;
  assert(
    sent["plugin:dialog|open"] === 1 && sent.delete_custom_figure === 1,
    `dialogs and deletions sent: ${JSON.stringify(sent)}`,
  );
  note("deleted");

  const prepared = await desk.invoke("main", "import_custom_figure_package", { packagePath: pkg });
  assert(prepared.suggestedName === "Robot", `package import: ${JSON.stringify(prepared)}`);
  const back = await desk.invoke("main", "save_custom_figure_metadata", {
    operationId: prepared.operationId,
    name: prepared.suggestedName,
    description: prepared.suggestedDescription,
    displayConfig: prepared.suggestedDisplayConfig,
  });
  assert(
    back.id !== record.id && back.sha256 === sha256(model),
    `re-imported: ${JSON.stringify(back)}`,
  );
  const folder = fs
    .readdirSync(path.join(desk.appData, "custom-models", back.id))
    .sort()
    .join();
  assert(
    folder === "figure.json,manifest.json,model.glb,provenance.json,thumbnail.png",
    `the re-imported figure's folder holds ${folder}`,
  );
  await waitForCardPicture(desk, back.id);
  await desk.clickText("main", "Display", onCard(back.id));
  await waitFor(() => robotShown(desk), "the re-imported figure drawn in the display window");
  note("re-imported");
  await desk.quit();
  // Keys typed into the dialogs all reached their fields: GTK refused none of them.
  const complaints = desk.app.complaints();
  assert(complaints.length === 0, `GTK, GDK or GLib complained:\n${complaints.join("\n")}`);
});
