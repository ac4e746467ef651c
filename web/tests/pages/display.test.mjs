// The display window in Chromium with software WebGL: the default figure, the error panel,
// the context menu, and the showcase of the six shipped figures.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe } from "node:test";
import { writeCompressedModels } from "./compressedModels.mjs";
import { robotGlb, zeroPaddedGlb } from "./customFigureFixtures.mjs";
import {
  alphaGrid,
  displayAnswers,
  exposePageState,
  figureLoadSeconds,
  figuresDrawn,
  opaqueIn,
  serveLocalFiles,
  shippedModel,
} from "./displayHost.mjs";
import { Harness, test, waitUntil } from "./harness.mjs";

const shipped = ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"];
const figureArea = { left: 0.35, top: 0.3, right: 0.65, bottom: 0.8 };
const models = Object.fromEntries(shipped.map((id) => [id, shippedModel(id)]));

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

async function openDisplay(
  answerOptions,
  viewport = { width: 264, height: 330 },
  prepare = async () => {},
) {
  return harness.open("/pet", {
    label: "pet",
    answer: displayAnswers(answerOptions),
    viewport,
    prepare: async (page) => {
      await exposePageState(page);
      await serveLocalFiles(page, harness.origin);
      await prepare(page);
    },
  });
}

// Counts the mipmap chains GL is asked to generate (window.__generatedMipmaps).
async function countGeneratedMipmaps(page) {
  await page.addInitScript(() => {
    window.__generatedMipmaps = 0;
    for (const context of [window.WebGLRenderingContext, window.WebGL2RenderingContext]) {
      const generate = context.prototype.generateMipmap;
      context.prototype.generateMipmap = function (...args) {
        window.__generatedMipmaps++;
        return generate.apply(this, args);
      };
    }
  });
}

describe(
  "display window",
  { skip: !existsSync(shippedModel("zibbo-02")) && "shipped models missing" },
  () => {
    test("draws the default figure with transparent corners", async () => {
      const { page, context, log } = await openDisplay({ models });
      try {
        await figuresDrawn(page, ["zibbo-02"]);
        const grid = await alphaGrid(page);
        assert.ok(
          opaqueIn(grid, { left: 0.35, top: 0.3, right: 0.65, bottom: 0.8 }) > 40,
          "figure pixels in the middle",
        );
        const corner = { left: 0, top: 0, right: 0.08, bottom: 0.08 };
        assert.equal(opaqueIn(grid, corner), 0, "top-left corner is transparent");
        assert.equal(opaqueIn(grid, { left: 0.92, top: 0, right: 1, bottom: 0.08 }), 0);
        assert.deepEqual(
          log.calls("get_bundled_model_path").map((c) => c.args),
          [{ petId: "zibbo-02" }],
        );
      } finally {
        await context.close();
      }
    });

    test("the saved figure's model loads while the boot still waits for the custom-figure list", async () => {
      // The boot reads the settings only once the list has answered, and the stage's settings
      // poll a second after it mounts; the figure the settings name must wait for neither: its
      // file is requested from the settings' local-storage copy before either reads the file.
      // The stage then uses the path and the file loaded ahead.
      const settings = { currentPet: { id: "zibbo-03" } };
      const answers = displayAnswers({ settings, models });
      let releaseList;
      const listGate = new Promise((resolve) => (releaseList = resolve));
      let gated = 0;
      const { page, context, log } = await harness.open("/pet", {
        label: "pet",
        answer: (call) =>
          call.cmd === "list_custom_figures" && gated++ === 0
            ? listGate.then(() => answers(call))
            : answers(call),
        viewport: { width: 264, height: 330 },
        prepare: async (p) => {
          await exposePageState(p);
          await p.addInitScript((copy) => {
            window.localStorage.setItem("kestu_pet_settings", copy);
          }, JSON.stringify(settings));
          await serveLocalFiles(p, harness.origin);
        },
      });
      try {
        const modelRequests = (id) =>
          log.requests.filter((r) => r.startsWith("/__asset__/") && r.includes(id));
        let settingsReads = 0;
        await waitUntil(() => {
          settingsReads = log.calls("load_app_settings").length;
          return modelRequests("zibbo-03").length > 0;
        }, "the saved figure's model");
        assert.equal(settingsReads, 0, "requested before the settings file is read");
        const listAnswered = () =>
          log.entries.some((e) => e.type === "resolved" && e.cmd === "list_custom_figures");
        assert.equal(listAnswered(), false, "the list is still pending");
        releaseList();
        await figuresDrawn(page, ["zibbo-03"]);
        const grid = await alphaGrid(page);
        assert.ok(opaqueIn(grid, figureArea) > 40, "figure pixels in the middle");
        assert.equal(modelRequests("zibbo-03").length, 1, "the stage used the file loaded ahead");
        const located = log
          .calls("get_bundled_model_path")
          .filter((c) => c.args.petId === "zibbo-03");
        assert.equal(located.length, 1, "the stage used the path located ahead");
      } finally {
        await context.close();
      }
    });

    test("the colour filter comes with the canvas's context and follows the settings", async () => {
      // A filter painted over a canvas that has no WebGL context yet costs the web view a slow
      // start under software GL: each canvas, that of a mode switch too, is inserted unfiltered,
      // and is filtered by the time it has drawn.
      const { page, context } = await openDisplay({ models }, undefined, (p) =>
        p.addInitScript(() => {
          window.__canvasesInserted = [];
          const filtered = (element) => {
            for (let at = element; at; at = at.parentElement) {
              if (window.getComputedStyle(at).filter !== "none") return true;
            }
            return false;
          };
          new window.MutationObserver(() => {
            for (const canvas of document.querySelectorAll("#pet-scene-container canvas")) {
              if (canvas.__seen) continue;
              canvas.__seen = true;
              window.__canvasesInserted.push({ filtered: filtered(canvas) });
            }
          }).observe(document, { childList: true, subtree: true });
        }),
      );
      const filterOf = () =>
        page.evaluate(() => {
          const canvas = document.querySelector("#pet-scene-container canvas");
          return canvas ? window.getComputedStyle(canvas).filter : null;
        });
      const filterFromStore = () =>
        page.evaluate(() => {
          const s = window.__exposed.store();
          return `brightness(${s.displayBrightness}) saturate(${s.displaySaturation}) contrast(${s.displayContrast})`;
        });
      const filterBecomes = (expected, what) =>
        waitUntil(async () => (await filterOf()) === expected, what);
      try {
        await figuresDrawn(page, ["zibbo-02"]);
        await filterBecomes(await filterFromStore(), "the fresh start's filter on the canvas");
        await page.evaluate(() => window.__exposed.store().setDisplayBrightness(0.8));
        await filterBecomes(await filterFromStore(), "the filter after a brightness change");
        assert.match(await filterOf(), /brightness\(0\.8\)/);

        await page.evaluate(() => {
          const store = window.__exposed.store();
          store.setShowcasePetIds(["zibbo-01", "zibbo-03"]);
          store.setDisplayMode("showcase");
        });
        await figuresDrawn(page, ["zibbo-01", "zibbo-03"]);
        await filterBecomes(await filterFromStore(), "the showcase canvas's filter");
        const inserted = await page.evaluate(() => window.__canvasesInserted);
        assert.equal(inserted.length, 2, "a canvas for each mode");
        assert.deepEqual(
          inserted.map((c) => c.filtered),
          [false, false],
          "no canvas is filtered before it has its context",
        );
      } finally {
        await context.close();
      }
    });

    test("a model that cannot be loaded shows the error panel with a retry", async () => {
      const { page, context, log } = await openDisplay({
        models: { "zibbo-02": "/nonexistent/model.glb" },
      });
      try {
        await page.getByText("手办加载失败").waitFor();
        await page.getByRole("button", { name: "重试" }).click();
        await page.getByText("手办加载失败").waitFor();
        const requests = log.requests.filter((p) => p.startsWith("/__asset__/"));
        assert.ok(requests.length >= 2, "the retry fetched the file again");
      } finally {
        await context.close();
      }
    });

    test("the context menu offers the control panel, hiding and cancel", async () => {
      const { page, context, log } = await openDisplay({ models });
      try {
        await page.waitForSelector("#pet-scene-container canvas");
        await page.mouse.click(250, 20, { button: "right" });
        const items = await page.getByRole("menuitem").allTextContents();
        assert.deepEqual(items, ["打开控制面板", "隐藏模型窗口", "取消"]);
        const box = await page.getByRole("menu").boundingBox();
        assert.equal(Math.round(box.x), 264 - 160);
        await page.getByRole("menuitem", { name: "隐藏模型窗口" }).click();
        await page.waitForFunction(() => document.querySelectorAll('[role="menu"]').length === 0);
        assert.equal(log.calls("plugin:window|hide").length, 1);
        await page.mouse.click(100, 100, { button: "right" });
        await page.getByRole("menuitem", { name: "打开控制面板" }).click();
        assert.equal(log.calls("show_main_window").length, 1);
      } finally {
        await context.close();
      }
    });
  },
);

describe(
  "compressed figures under the page's security policy",
  { skip: !existsSync(shippedModel("zibbo-02")) && "shipped models missing" },
  () => {
    let dir;
    let compressed;
    before(async () => {
      dir = await mkdtemp(path.join(os.tmpdir(), "kestu-compressed-"));
      compressed = await writeCompressedModels(shippedModel("zibbo-02"), dir);
    });
    after(async () => {
      if (dir) await rm(dir, { recursive: true, force: true });
    });

    for (const kind of ["draco", "meshopt"]) {
      test(`a ${kind} figure is decoded by the bundled decoder and drawn`, async () => {
        const { page, context, log } = await openDisplay({
          models: { "zibbo-02": compressed[kind] },
        });
        try {
          // Decoding runs in a worker; the figure is drawn once it is done.
          await figuresDrawn(page, ["zibbo-02"]);
          const middle = opaqueIn(await alphaGrid(page), figureArea);
          assert.ok(middle > 40, `figure pixels in the middle (${middle})`);
          const refused = log.console.filter((m) =>
            /Content Security Policy|Refused to|CompileError/i.test(m.text),
          );
          assert.deepEqual(refused, []);
          // Decoders come from the page's own origin, never from a public address.
          const offsite = log.urls.filter(
            (url) => !url.startsWith(harness.origin) && !/^(blob|data):/.test(url),
          );
          assert.deepEqual(offsite, []);
          if (kind === "draco")
            assert.ok(log.requests.includes("/draco/draco_decoder.wasm"), "decoder fetched");
        } finally {
          await context.close();
        }
      });
    }
  },
);

describe("a figure whose JSON chunk is padded with zero bytes", () => {
  let dir;
  before(async () => {
    dir = await mkdtemp(path.join(os.tmpdir(), "kestu-zero-padded-"));
  });
  after(async () => {
    if (dir) await rm(dir, { recursive: true, force: true });
  });

  test("is drawn", async () => {
    const model = path.join(dir, "model.glb");
    const glb = zeroPaddedGlb(await robotGlb());
    assert.equal(glb[glb.readUInt32LE(12) + 19], 0, "the JSON chunk ends in a zero byte");
    await writeFile(model, glb);
    const { page, context, log } = await openDisplay({ models: { "zibbo-02": model } });
    try {
      await figuresDrawn(page, ["zibbo-02"]);
      const middle = opaqueIn(await alphaGrid(page), figureArea);
      assert.ok(middle > 40, `figure pixels in the middle (${middle})`);
      assert.deepEqual(
        log.console.filter((m) => /non-whitespace|Failed to load|pageerror/.test(m.text)),
        [],
      );
    } finally {
      await context.close();
    }
  });
});

// Without stands, so that only the figures fill the columns.
const showcaseSettings = (layout) => ({
  displayMode: "showcase",
  showcasePetIds: shipped,
  showcaseLayoutId: layout,
  displayBaseEnabled: false,
  displayEffectEnabled: false,
  settingsVersion: 99,
});

describe(
  "showcase and effects",
  { skip: !existsSync(shippedModel("zibbo-02")) && "shipped models missing" },
  () => {
    for (const layout of ["hero-steps", "single-row", "tiered-rows"]) {
      test(`six shipped figures in ${layout}`, async () => {
        const { page, context, log } = await openDisplay(
          { models, settings: showcaseSettings(layout) },
          { width: 360, height: 378 },
        );
        try {
          await figuresDrawn(page, shipped);
          const requested = new Set(log.calls("get_bundled_model_path").map((c) => c.args.petId));
          assert.equal(requested.size, 6);
          const grid = await alphaGrid(page);
          // two rows of three (single-row with six falls back to tiered rows)
          const columns = [
            [0.05, 0.38],
            [0.33, 0.67],
            [0.62, 0.95],
          ];
          for (const [left, right] of columns) {
            assert.ok(
              opaqueIn(grid, { left, right, top: 0.1, bottom: 0.95 }) > 20,
              `figures in ${left}..${right}`,
            );
          }
        } finally {
          await context.close();
        }
      });
    }

    test("effects on draw particles around the figure, their sprite bringing its own mipmaps", async () => {
      const counts = [];
      const generated = [];
      for (const effects of [false, true]) {
        const { page, context } = await openDisplay(
          {
            models,
            settings: {
              autoRotate: false,
              autoRotatePreferenceSet: true,
              displayEffectEnabled: effects,
              displayEffectMode: "stardust",
              displayEffectIntensity: "prominent",
            },
          },
          undefined,
          countGeneratedMipmaps,
        );
        try {
          await figuresDrawn(page, ["zibbo-02"]);
          // beside the figure: the outer fifth on each side
          const beside = async () => {
            const grid = await alphaGrid(page, 2);
            return (
              opaqueIn(grid, { left: 0, right: 0.2, top: 0, bottom: 1 }) +
              opaqueIn(grid, { left: 0.8, right: 1, top: 0, bottom: 1 })
            );
          };
          let count = await beside();
          // The particles drift in; with the effects on, wait until some show beside the figure.
          if (effects)
            await waitUntil(
              async () => (count = await beside()) > counts[0],
              "particles beside the figure",
              figureLoadSeconds * 1000,
            ).catch(() => {});
          counts.push(count);
          generated.push(await page.evaluate(() => window.__generatedMipmaps));
        } finally {
          await context.close();
        }
      }
      assert.ok(
        counts[1] > counts[0],
        `particles beside the figure (${counts[0]} -> ${counts[1]})`,
      );
      // Software GL takes long over a generated chain, which would delay the first frame.
      assert.equal(generated[1], generated[0], "mipmap chains generated by GL");
    });
  },
);

// A desktop that remembers the window's position and the position file across launches.
function rememberingDesktop() {
  const desktop = { file: null, position: { x: 300, y: 200 }, size: { width: 288, height: 360 } };
  const base = displayAnswers({ models: {} });
  // What the current launch did to the window, and when it last moved, resized or saved it.
  desktop.launch = () => Object.assign(desktop, { resizes: 0, lastCallAt: Date.now() });
  desktop.answer = (call) => {
    if (
      ["save_window_position", "plugin:window|set_position", "plugin:window|set_size"].includes(
        call.cmd,
      )
    )
      desktop.lastCallAt = Date.now();
    if (call.cmd === "plugin:window|set_size") desktop.resizes++;
    switch (call.cmd) {
      case "load_window_position":
        return { ok: desktop.file && [desktop.file.x, desktop.file.y] };
      case "save_window_position":
        desktop.file = { x: call.args.x, y: call.args.y };
        return { ok: null };
      case "plugin:window|outer_position":
        return { ok: desktop.position };
      case "plugin:window|outer_size":
        return { ok: desktop.size };
      case "plugin:window|set_position":
        desktop.position = { x: call.args.value.x, y: call.args.value.y };
        return { ok: null };
      case "plugin:window|set_size":
        desktop.size = { width: call.args.value.width, height: call.args.value.height };
        return { ok: null };
      default:
        return base(call);
    }
  };
  return desktop;
}

describe("display window placement", () => {
  test("the saved position does not creep from one launch to the next", async () => {
    const desktop = rememberingDesktop();
    const saved = [];
    for (let launch = 0; launch < 3; launch++) {
      // each launch starts with the window at the shell's default size, as a new process does
      desktop.size = { width: 288, height: 360 };
      desktop.launch();
      const { page, context } = await harness.open("/pet", {
        label: "pet",
        answer: desktop.answer,
        viewport: { width: 264, height: 330 },
      });
      try {
        await page.waitForFunction(() => document.getElementById("pet-scene-container") !== null);
        // placed and resized, then still for a while: the launch has settled (only the first
        // launch has a place to save)
        const deadline = Date.now() + 300000;
        const settled = () => desktop.resizes > 0 && Date.now() - desktop.lastCallAt > 700;
        while (!settled() && Date.now() < deadline) await page.waitForTimeout(50);
        saved.push(desktop.file);
      } finally {
        await context.close();
      }
    }
    // placed in the corner at the shell's start size, then resized keeping that corner
    assert.deepEqual(saved[0], { x: 1920 - 288 - 36, y: 1080 - 360 - 48 });
    assert.deepEqual(saved[1], saved[0]);
    assert.deepEqual(saved[2], saved[0]);
  });
});
