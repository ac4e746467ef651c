// The custom figures page in Chromium: two figures from the host, and one import through every
// step of the wizard with a generated GLB, its 3D preview and the captured thumbnail; first
// against a scripted host, then against the native test host when one is built.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdir, mkdtemp, readdir, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe } from "node:test";
import { Harness, test, webDir } from "./harness.mjs";
import { NativeHost } from "./nativeHost.mjs";
import { serveLocalFiles } from "./displayHost.mjs";
import { robotGlb, solidPng, zeroPaddedGlb } from "./customFigureFixtures.mjs";

const robotId = "user-00000000-0000-4000-8000-00000000000a";
const dragonId = "user-00000000-0000-4000-8000-00000000000b";
const newId = "user-00000000-0000-4000-8000-00000000000c";

function record(id, fields) {
  return {
    schemaVersion: 1,
    id,
    name: "Figure",
    description: "",
    sourceFileName: "figure.glb",
    bytes: 1000,
    sha256: "a".repeat(64),
    importedAt: "2024-05-06T07:08:09.123Z",
    updatedAt: "2024-05-06T07:08:09.123Z",
    displayConfig: {},
    thumbnailFile: null,
    ...fields,
  };
}

let harness;
let origin;
let files;
let glbPath;
let glbBytes;
let zeroPaddedPath;
let thumbnailPath;
before(async () => {
  harness = await Harness.start();
  origin = await harness.serveVariant("custom-figures-page");
  files = await mkdtemp(path.join(os.tmpdir(), "kestu-custom-figures-"));
  glbBytes = await robotGlb();
  glbPath = path.join(files, "Tin Robot.glb");
  await writeFile(glbPath, glbBytes);
  // The same figure under the same name, its JSON chunk padded with zero bytes.
  await mkdir(path.join(files, "zero-padded"));
  zeroPaddedPath = path.join(files, "zero-padded", "Tin Robot.glb");
  await writeFile(zeroPaddedPath, zeroPaddedGlb(glbBytes));
  thumbnailPath = path.join(files, "thumbnail.png");
  await writeFile(thumbnailPath, solidPng(16, 16, [200, 90, 60]));
});
after(async () => {
  await harness?.close();
  if (files) await rm(files, { recursive: true, force: true });
});

/** A host that keeps the figure list in memory and answers the wizard's commands. */
function scriptedHost(sourcePath = glbPath) {
  const state = {
    figures: [
      record(robotId, {
        name: "Robot",
        description: "Tin toy",
        thumbnailFile: "thumbnail.png",
      }),
      record(dragonId, { name: "dragon", sourceFileName: "dragon-final.glb" }),
    ],
    thumbnail: null,
  };
  const inspection = {
    classification: "ready",
    bytes: glbBytes.length,
    assetVersion: "2.0",
    generator: "Vellicor content builder",
    counts: {
      scenes: 1,
      nodes: 2,
      meshes: 1,
      primitives: 3,
      accessors: 9,
      materials: 3,
      images: 0,
      textures: 0,
      animations: 0,
      triangles: 412,
    },
    requiredExtensions: [],
    usedExtensions: [],
    unsupportedRequiredExtensions: [],
    externalResources: [],
    warnings: [],
    errors: [],
  };
  const answers = {
    load_app_settings: () => null,
    save_app_settings: () => null,
    "plugin:event|listen": () => 1,
    list_custom_figures: () => state.figures,
    get_custom_thumbnail_path: ({ id }) =>
      state.figures.find((f) => f.id === id)?.thumbnailFile ? thumbnailPath : null,
    "plugin:dialog|open": () => sourcePath,
    inspect_custom_model_source: () => inspection,
    import_custom_model: () => ({
      operationId: "5b2c3f0e-7d8a-4c1b-9e2f-0a1b2c3d4e5f",
      proposedId: newId,
      sourceFileName: "Tin Robot.glb",
      stagingModelPath: sourcePath,
      sha256: "c".repeat(64),
      inspection,
      suggestedName: null,
      suggestedDescription: null,
      suggestedDisplayConfig: null,
    }),
    cancel_custom_model_import: () => null,
    save_custom_figure_metadata: ({ name, description, displayConfig }) => {
      const created = record(newId, {
        name: name.trim(),
        description,
        displayConfig,
        importedAt: "2024-06-01T00:00:00.000Z",
        updatedAt: "2024-06-01T00:00:00.000Z",
      });
      state.figures = [created, ...state.figures];
      return created;
    },
    save_custom_figure_thumbnail: ({ id, data }) => {
      state.thumbnail = data;
      state.figures = state.figures.map((f) =>
        f.id === id
          ? { ...f, thumbnailFile: "thumbnail.png", updatedAt: "2024-06-01T00:00:01.000Z" }
          : f,
      );
      return state.figures.find((f) => f.id === id);
    },
  };
  const answer = ({ cmd, args }) => {
    const handler = answers[cmd];
    return handler ? { ok: handler(args) } : { err: `Command ${cmd} not found` };
  };
  return { state, answer };
}

async function openPage(answer) {
  return harness.open("/main", {
    label: "main",
    origin,
    answer,
    prepare: (page) => serveLocalFiles(page, origin),
  });
}

const cards = (page) => page.locator("[data-figure-id]");
const card = (page, id) => page.locator(`[data-figure-id="${id}"]`);

/** Opaque pixels of a PNG, decoded in the page. */
async function opaquePixels(page, bytes) {
  return page.evaluate(async (data) => {
    const blob = new window.Blob([Uint8Array.from(data)], { type: "image/png" });
    const image = new window.Image();
    image.src = URL.createObjectURL(blob);
    await image.decode();
    const canvas = document.createElement("canvas");
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext("2d");
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    let count = 0;
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] > 16) count++;
    return count;
  }, bytes);
}

/** Runs the wizard from the page's button to the done panel; answers the saved record's name. */
async function importThroughWizard(page, log, sourcePath = glbPath) {
  await page.getByRole("button", { name: "Import Figure" }).click();
  const wizard = page.getByRole("dialog");
  await wizard.getByRole("heading", { name: "Import a Custom 3D Figure" }).waitFor();
  await wizard.getByRole("button", { name: "Choose GLB File" }).click();
  await wizard.getByText("Ready", { exact: true }).waitFor();
  assert.ok(await wizard.getByText(sourcePath).isVisible());
  await wizard.getByRole("button", { name: "Copy and Preview" }).click();
  await wizard.locator("canvas").waitFor();
  await wizard
    .getByText("Preview ready. Adjust the sliders until the figure looks right.")
    .waitFor();
  const name = wizard.getByRole("textbox", { name: "Name" });
  assert.equal(await name.inputValue(), "Tin Robot");
  await wizard.getByRole("slider", { name: "Figure Scale" }).fill("1.5");
  await wizard.getByText("1.50", { exact: true }).waitFor();
  await wizard.getByRole("textbox", { name: "Description" }).fill("Made from boxes");
  await wizard.getByRole("button", { name: "Save to Custom Figures" }).click();
  await wizard.getByText("Figure Saved").waitFor();
  const [commit] = log.calls("save_custom_figure_metadata");
  assert.deepEqual(commit.args.displayConfig, {
    display_scale: 1.5,
    vertical_offset: 0,
    horizontal_offset_x: 0,
    depth_offset_z: 0,
    default_rotation_y: 0,
    material_finish: "original",
  });
  const [thumbnail] = log.calls("save_custom_figure_thumbnail");
  assert.deepEqual(thumbnail.args.data.slice(0, 8), [137, 80, 78, 71, 13, 10, 26, 10]);
  assert.ok((await opaquePixels(page, thumbnail.args.data)) > 500, "the preview drew the figure");
  await wizard.getByRole("button", { name: "Done" }).click();
  await wizard.waitFor({ state: "detached" });
  return commit.args.name;
}

describe("custom figures page with a scripted host", () => {
  test("shows the two figures with their thumbnail or initial", async () => {
    const { answer } = scriptedHost();
    const { page, context, log } = await openPage(answer);
    try {
      await cards(page).nth(1).waitFor();
      assert.equal(await cards(page).count(), 2);
      const robotImage = card(page, robotId).locator("img");
      await page.waitForFunction(
        (id) => document.querySelector(`[data-figure-id="${id}"] img`)?.naturalWidth === 16,
        robotId,
      );
      assert.equal(await robotImage.getAttribute("alt"), "Robot");
      assert.ok(await card(page, robotId).getByText("Tin toy").isVisible());
      const dragon = card(page, dragonId);
      assert.equal(await dragon.getByRole("img", { name: "dragon" }).textContent(), "D");
      assert.ok(await dragon.getByText("dragon-final.glb").isVisible());

      await dragon.getByRole("button", { name: "Display" }).click();
      await page.waitForFunction(() => document.body.dataset.showDisplay === "yes");
      assert.equal(
        await dragon.getByRole("button", { name: "Display" }).getAttribute("aria-pressed"),
        "true",
      );
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror"),
        [],
      );
    } finally {
      await context.close();
    }
  });

  test("imports a GLB through the wizard's steps, loading three.js only then", async () => {
    const { answer, state } = scriptedHost();
    const { page, context, log } = await openPage(answer);
    try {
      await cards(page).nth(1).waitFor();
      // The wizard's chunk and three.js's: neither comes with the control panel's page.
      const threeChunks = () =>
        page.evaluate(
          () =>
            performance
              .getEntriesByType("resource")
              .filter((e) => /\/assets\/(ImportWizard|three)-[^/]*\.js$/.test(e.name)).length,
        );
      assert.equal(
        await threeChunks(),
        0,
        "neither the wizard nor three.js is loaded with the page",
      );
      assert.equal(await importThroughWizard(page, log), "Tin Robot");
      assert.equal(await threeChunks(), 2);
      await cards(page).nth(2).waitFor();
      assert.equal(await cards(page).first().getAttribute("data-figure-id"), newId);
      assert.ok(await card(page, newId).getByText("Made from boxes").isVisible());
      assert.ok(state.thumbnail.length > 100);
      assert.equal(log.calls("cancel_custom_model_import").length, 0);
    } finally {
      await context.close();
    }
  });

  test("previews and saves a GLB whose JSON chunk is padded with zero bytes", async () => {
    const { answer } = scriptedHost(zeroPaddedPath);
    const { page, context, log } = await openPage(answer);
    try {
      await cards(page).nth(1).waitFor();
      assert.equal(await importThroughWizard(page, log, zeroPaddedPath), "Tin Robot");
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror" || /non-whitespace/.test(m.text)),
        [],
      );
    } finally {
      await context.close();
    }
  });

  test("the preview draws when something changes, and not while it is left alone", async () => {
    const { answer } = scriptedHost();
    const { page, context } = await harness.open("/main", {
      label: "main",
      origin,
      answer,
      prepare: async (p) => {
        await serveLocalFiles(p, origin);
        // Counts the preview's draw calls.
        await p.addInitScript(() => {
          window.__draws = 0;
          for (const gl of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
            for (const name of ["drawArrays", "drawElements"]) {
              const draw = gl.prototype[name];
              gl.prototype[name] = function (...args) {
                window.__draws++;
                return draw.apply(this, args);
              };
            }
          }
        });
      },
    });
    const draws = () => page.evaluate(() => window.__draws);
    // Waits until no draw has come for a second; fails when the drawing goes on for 5 minutes (a
    // turn eases out frame by frame, which takes long at a software renderer's frame rate).
    const settled = async (what) => {
      const end = Date.now() + 300000;
      let last = await draws();
      let quietSince = Date.now();
      while (Date.now() - quietSince < 1000) {
        assert.ok(Date.now() < end, `${what}: still drawing (${last} draws)`);
        await new Promise((resolve) => setTimeout(resolve, 100));
        const now = await draws();
        if (now !== last) [last, quietSince] = [now, Date.now()];
      }
      return last;
    };
    const drawsAgain = async (before, what) => {
      await page.waitForFunction((n) => window.__draws > n, before);
      return settled(what);
    };
    try {
      await page.getByRole("button", { name: "Import Figure" }).click();
      const wizard = page.getByRole("dialog");
      await wizard.getByRole("button", { name: "Choose GLB File" }).click();
      await wizard.getByRole("button", { name: "Copy and Preview" }).click();
      await wizard
        .getByText("Preview ready. Adjust the sliders until the figure looks right.")
        .waitFor();
      let count = await settled("the model drawn");
      assert.ok(count > 0, "the model was drawn");

      // The field holds the proposed name, and typing into it starts at its front: cleared first,
      // it holds just what was typed. Once it shows that and two display frames have run since,
      // any redraw that typing caused has been drawn.
      const nameField = wizard.getByRole("textbox", { name: "Name" });
      await nameField.fill("");
      await nameField.pressSequentially("Tin Robot Mk II");
      await page.waitForFunction(
        ([field, typed]) => field.value === typed,
        [await nameField.elementHandle(), "Tin Robot Mk II"],
      );
      await page.evaluate(
        () =>
          new Promise((resolve) =>
            window.requestAnimationFrame(() => window.requestAnimationFrame(() => resolve())),
          ),
      );
      assert.equal(await draws(), count, "typing draws nothing");

      await wizard.getByRole("slider", { name: "Figure Scale" }).fill("1.5");
      count = await drawsAgain(count, "after the slider");

      const box = await wizard.locator("canvas").boundingBox();
      await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
      await page.mouse.down();
      await page.mouse.move(box.x + box.width / 2 + 80, box.y + box.height / 2, { steps: 8 });
      await page.mouse.up();
      await drawsAgain(count, "after the turn eased out");
    } finally {
      await context.close();
    }
  });

  test("closing the wizard after copying discards the staged copy", async () => {
    const { answer } = scriptedHost();
    const { page, context, log } = await openPage(answer);
    try {
      await page.getByRole("button", { name: "Import Figure" }).click();
      const wizard = page.getByRole("dialog");
      await wizard.getByRole("button", { name: "Choose GLB File" }).click();
      await wizard.getByRole("button", { name: "Copy and Preview" }).click();
      await wizard.locator("canvas").waitFor();
      await wizard.getByRole("button", { name: "Close" }).click();
      await wizard.waitFor({ state: "detached" });
      assert.deepEqual(
        log.calls("cancel_custom_model_import").map((c) => c.args),
        [{ operationId: "5b2c3f0e-7d8a-4c1b-9e2f-0a1b2c3d4e5f" }],
      );
    } finally {
      await context.close();
    }
  });
});

// The headless App behind the line protocol, once it is built; the test plays the file dialog.
const realHost =
  process.env.KESTU_TEST_HOST ??
  ["build/kestu-test-host", "build/src/main/kestu-test-host"]
    .map((p) => path.resolve(webDir, "..", p))
    .find((p) => existsSync(p));

describe(
  "custom figures page with the native host",
  {
    skip: realHost ? false : "no native test host built",
  },
  () => {
    let dataDir;
    let host;
    before(async () => {
      dataDir = await mkdtemp(path.join(os.tmpdir(), "kestu-custom-figures-data-"));
      host = new NativeHost(realHost, [], { XDG_DATA_HOME: dataDir });
    });
    after(async () => {
      await host?.stop();
      if (dataDir) await rm(dataDir, { recursive: true, force: true });
    });

    test("imports a GLB into the real store with its thumbnail", async () => {
      const answer = async ({ cmd, args, label }) => {
        if (cmd === "plugin:dialog|open") return { ok: glbPath };
        const result = await host.call(label, cmd, args);
        return "err" in result ? result : { ok: JSON.parse(result.ok) };
      };
      const { page, context, log } = await openPage(answer);
      try {
        await page.getByText("No custom figures yet").waitFor();
        assert.equal(await importThroughWizard(page, log), "Tin Robot");
        const saved = card(page, (await cards(page).first().getAttribute("data-figure-id")) ?? "");
        await page.waitForFunction(
          () => document.querySelector("[data-figure-id] img")?.naturalWidth > 0,
        );
        assert.ok(await saved.getByText("Made from boxes").isVisible());
        const listed = JSON.parse((await host.call("main", "list_custom_figures", {})).ok);
        assert.equal(listed.length, 1);
        assert.equal(listed[0].name, "Tin Robot");
        assert.equal(listed[0].bytes, glbBytes.length);
        assert.match(listed[0].thumbnailFile, /^thumbnail\.png$/);
        assert.equal(listed[0].displayConfig.display_scale, 1.5);
        const staging = path.join(
          dataDir,
          "com.kestu.desktop-display",
          "custom-models",
          ".staging",
        );
        assert.deepEqual(existsSync(staging) ? await readdir(staging) : [], []);
      } finally {
        await context.close();
      }
    });
  },
);
