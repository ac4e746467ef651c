// A downloaded figure whose model file has gone shows an empty stand; downloading it again in
// the control panel brings it back to the display window, the two pages sharing one local
// storage as the application's two windows do.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { copyFile, mkdir, mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe } from "node:test";
import {
  alphaGrid,
  displayAnswers,
  exposePageState,
  figuresDrawn,
  nextFrame,
  opaqueIn,
  serveLocalFiles,
  shippedModel,
} from "./displayHost.mjs";
import { Harness, test, waitUntil } from "./harness.mjs";
import { libraryHost } from "./panelHost.mjs";

const figureId = "vorrith-01";
// Above the stand: only the figure draws here.
const aboveStand = { left: 0.3, top: 0.15, right: 0.7, bottom: 0.6 };

let harness;
let data;
before(async () => {
  harness = await Harness.start();
  data = await mkdtemp(path.join(os.tmpdir(), "kestu-redownload-"));
});
after(async () => {
  await harness?.close();
  if (data) await rm(data, { recursive: true, force: true });
});

async function figurePixels(page) {
  await nextFrame(page);
  return opaqueIn(await alphaGrid(page), aboveStand);
}

describe(
  "a figure downloaded again",
  { skip: !existsSync(shippedModel("zibbo-02")) && "shipped models missing" },
  () => {
    test("reappears on the display window when its download ends", async () => {
      const modelPath = path.join(data, "models", figureId, "model.glb");
      // The display window's host finds no file until the download has put one in place.
      const models = {};
      const display = await harness.open("/pet", {
        label: "pet",
        answer: displayAnswers({ settings: { currentPet: { id: figureId } }, models }),
        viewport: { width: 264, height: 330 },
        prepare: async (page) => {
          await exposePageState(page);
          await serveLocalFiles(page, harness.origin);
        },
      });
      try {
        const { page, log } = display;
        await page.waitForSelector("#pet-scene-container canvas");
        await waitUntil(
          () => log.calls("get_local_model_path").some((c) => c.args.petId === figureId),
          "the figure's model looked for",
        );
        const empty = await figurePixels(page);

        const host = libraryHost();
        const panel = await harness.open("/main", {
          label: "main",
          answer: host.answer,
          context: display.context,
        });
        host.state.page = panel.page;
        await panel.page.getByRole("button", { name: "Library", exact: true }).click();
        const card = panel.page.locator(`[data-figure-id="${figureId}"]`);
        await card.getByRole("button", { name: "Download" }).click();
        const download = await host.state.download(figureId);
        await mkdir(path.dirname(modelPath), { recursive: true });
        await copyFile(shippedModel("zibbo-02"), modelPath);
        models[figureId] = modelPath;
        download.answer({ ok: modelPath });

        await waitUntil(
          () => log.requests.some((r) => r.startsWith("/__asset__/") && r.includes(figureId)),
          "the downloaded file loaded by the display window",
        );
        await figuresDrawn(page, [figureId]);
        const shown = await figurePixels(page);
        assert.ok(
          shown > empty + 40,
          `figure pixels above the stand: ${empty} before, ${shown} after`,
        );
      } finally {
        await display.context.close();
      }
    });
  },
);
