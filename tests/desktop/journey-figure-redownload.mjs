// A downloaded figure whose model file has gone: after a restart the display window shows an
// empty stand; once the file is downloaded again the display window shows the figure, with no
// further press in the control panel. The download itself needs the official asset host, which
// a test cannot reach: the file is put in place as the download leaves it (the model and its
// version), and the control panel's page records the end of the download as the library does
// when the host answers (in the local storage both windows share). What this shows in the real
// application is the other window hearing of it and loading the file.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { journey } from "./harness.mjs";
import { assert, note, waitFor } from "./support.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const figureId = "vorrith-01";
const assetVersion = "2026.07.05.1"; // the catalogue's version of the figure
const shippedModel = path.join(here, "../../resources/models/zibbo-02/model.glb");

/** Share of the display window's upper middle, above the stand, that the figure covers. */
async function figureShare(desk) {
  const pet = await desk.geometry("pet");
  const area = {
    x: pet.x + pet.width * 0.3,
    y: pet.y + pet.height * 0.15,
    width: pet.width * 0.4,
    height: pet.height * 0.4,
  };
  return (await desk.screenshot("display")).differingFraction(area);
}

journey("a downloaded figure whose file went shows again once downloaded anew", async (desk) => {
  const folder = path.join(desk.appData, "models", figureId);
  const model = path.join(folder, "model.glb");
  const download = () => {
    fs.mkdirSync(folder, { recursive: true });
    fs.copyFileSync(shippedModel, `${model}.download`);
    fs.renameSync(`${model}.download`, model);
    fs.writeFileSync(path.join(folder, "version.txt"), assetVersion);
  };
  download();

  await desk.launch();
  await desk.clickText("main", "Library");
  await desk.clickText("main", "Show", { selector: `[data-figure-id="${figureId}"] button` });
  await waitFor(
    async () => (await desk.state("pet")).store.currentPet?.id === figureId,
    "the downloaded figure chosen in the display window",
  );
  await waitFor(async () => (await figureShare(desk)) > 0.1, "the figure drawn");
  note("downloaded figure shown");

  await desk.quit();
  fs.rmSync(model);
  await desk.launch();
  await desk.waitForStage();
  await waitFor(
    async () => (await desk.state("pet")).sent.get_local_model_path >= 1,
    "the display window looking for the model",
  );
  const empty = await figureShare(desk);
  assert(empty < 0.03, `with its file gone the figure still covers ${empty}`);
  note("empty stand after the restart");

  download();
  const stamps = JSON.stringify({ [figureId]: Date.now() });
  await desk.request("main", { op: "setStorage", key: "kestu_model_downloads", value: stamps });
  await waitFor(async () => (await figureShare(desk)) > 0.1, "the figure drawn again");
  note("figure shown again");
  await desk.quit();
});
