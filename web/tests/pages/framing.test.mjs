// Every figure of the catalogue stays wholly inside the display window at the default sizes: alone,
// turned all the way round, and in each showcase layout with six figures, in every place of it.
// The window's outermost pixels (a band wider than the float moves a figure) must stay clear.
// KESTU_FRAMING_SHOTS=<folder> also keeps a screenshot of each figure and of a few showcases there.
import assert from "node:assert/strict";
import { mkdirSync, writeFileSync } from "node:fs";
import path from "node:path";
import { after, before, describe } from "node:test";
import { FIGURE_IDS, abs, figureModelPath } from "../../tools/content/layout.mjs";
import { displayAnswers, exposePageState, figuresDrawn, serveLocalFiles } from "./displayHost.mjs";
import { Harness, keepEvidence, test, waitUntil } from "./harness.mjs";

const models = Object.fromEntries(FIGURE_IDS.map((id) => [id, abs(figureModelPath(id))]));
// The default window sizes: 240 x 300 and 300 x 315 times the default size factors 1.1 and 1.2.
const singleWindow = { width: 264, height: 330 };
const showcaseWindow = { width: 360, height: 378 };
// The float lifts a figure by at most 0.01 scene units: about 2.3 pixels alone, 1.9 in a showcase.
const clearBand = 3;
// Ctrl-drag turns the figure by 0.01 rad per pixel: 16 turns of 0.4 rad go once round.
const turnPixels = 40;
const turns = 16;
const shotsDir = process.env.KESTU_FRAMING_SHOTS;
// Bounds on a machine at a load of 60, far above what an idle one needs: the picture settles
// within a second of the figures being drawn, and a turn reaches the view within a frame or two.
const settleSeconds = 60;
const turnSeconds = 30;
const chooseSeconds = 30;

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

/**
 * The display window on a settings file that keeps what the page saves and that the test may
 * change, as the control panel does; the page's exposed state is readable as window.__exposed.
 * The stage keeps its drawing so that the test can read its pixels between frames.
 */
async function openDisplay(settings, viewport) {
  const file = { settings };
  const scripted = displayAnswers({ models });
  const answer = (call) => {
    if (call.cmd === "save_app_settings") {
      file.settings = call.args.settings;
      return { ok: null };
    }
    if (call.cmd === "load_app_settings") return { ok: file.settings };
    return scripted(call);
  };
  const opened = await harness.open("/pet", {
    label: "pet",
    answer,
    viewport,
    prepare: async (page) => {
      await page.addInitScript(defineLitBounds);
      await exposePageState(page);
      await page.addInitScript(() => {
        const getContext = window.HTMLCanvasElement.prototype.getContext;
        window.HTMLCanvasElement.prototype.getContext = function (kind, options) {
          const keep = kind === "webgl2" || kind === "webgl";
          return getContext.call(
            this,
            kind,
            keep ? { ...options, preserveDrawingBuffer: true } : options,
          );
        };
      });
      await serveLocalFiles(page, harness.origin);
    },
  });
  await opened.page.waitForSelector("#pet-scene-container canvas");
  return { ...opened, file };
}

/**
 * The stage's lit pixels (alpha over 16): how many, and how far the outermost lie from each edge
 * of the window, in pixels (window.__litBounds, defined before the page loads).
 */
function defineLitBounds() {
  window.__litBounds = () => {
    const stage = document.querySelector("#pet-scene-container canvas");
    const { width, height } = stage;
    if (width !== window.innerWidth || height !== window.innerHeight) {
      throw new Error(`the stage is ${width} x ${height}, not the window's size`);
    }
    const copy = document.createElement("canvas");
    copy.width = width;
    copy.height = height;
    const context = copy.getContext("2d");
    context.drawImage(stage, 0, 0);
    const pixels = context.getImageData(0, 0, width, height).data;
    let count = 0;
    let [top, left, bottom, right] = [Infinity, Infinity, -1, -1];
    for (let y = 0; y < height; y++) {
      for (let x = 0; x < width; x++) {
        if (pixels[(y * width + x) * 4 + 3] <= 16) continue;
        count++;
        top = Math.min(top, y);
        bottom = Math.max(bottom, y);
        left = Math.min(left, x);
        right = Math.max(right, x);
      }
    }
    return { count, top, left, bottom: height - 1 - bottom, right: width - 1 - right };
  };
}

const litBounds = (page) => page.evaluate(() => window.__litBounds());

/**
 * Turns the figure with Ctrl-drags on the stage (pointer events handed to the stage's own gesture
 * handlers), `turns` times by `dx` pixels, and looks at the lit pixels after each: [{yaw, ...}].
 */
function turnAndLook(page, turns, dx) {
  return page.evaluate(
    async ({ turns, dx, turnSeconds }) => {
      const stage = document.querySelector("#pet-scene-container canvas");
      const [x, y] = [stage.clientWidth / 2, stage.clientHeight / 2];
      const pointer = (type, clientX, buttons) =>
        stage.dispatchEvent(
          new window.PointerEvent(type, {
            bubbles: true,
            pointerId: 1,
            pointerType: "mouse",
            isPrimary: true,
            button: 0,
            buttons,
            ctrlKey: true,
            clientX,
            clientY: y,
          }),
        );
      const frame = () => new Promise((resolve) => window.requestAnimationFrame(resolve));
      const yaw = () => window.__exposed.view().yaw;
      const looks = [];
      for (let turn = 0; turn < turns; turn++) {
        const before = yaw();
        pointer("pointerdown", x, 1);
        pointer("pointermove", x + dx, 1);
        pointer("pointerup", x + dx, 0);
        // The view takes the turn in the task that puts it into the scene (a pointer's update
        // renders and commits at once); a frame that begins after that draws it.
        const end = performance.now() + turnSeconds * 1000;
        do {
          if (performance.now() > end) throw new Error(`turn ${turn} did not reach the view`);
          await frame();
        } while (yaw() === before);
        looks.push({ yaw: yaw(), ...window.__litBounds() });
      }
      return looks;
    },
    { turns, dx, turnSeconds },
  );
}

/**
 * Waits until the stage has drawn the figures `ids` (the page's own word) and then until its lit
 * pixels keep their place and number from one look to the next, a tenth of a second apart (a
 * figure only floats). Drawn, figures that light no pixel are a picture that settles too.
 */
async function settledFrame(page, ids, failures) {
  await figuresDrawn(page, ids);
  const end = Date.now() + settleSeconds * 1000;
  let last = await litBounds(page);
  for (;;) {
    await page.evaluate(
      () => new Promise((resolve) => setTimeout(() => window.requestAnimationFrame(resolve), 100)),
    );
    const now = await litBounds(page);
    const near = (a, b) => Math.abs(a - b) <= 1;
    const same =
      now.count === 0
        ? last.count === 0
        : Math.abs(now.count - last.count) <= 0.03 * last.count &&
          ["top", "left", "bottom", "right"].every((k) => near(now[k], last[k]));
    if (same) return now;
    if (Date.now() > end) {
      failures.push(`${ids.join(", ")}: the stage did not settle in ${settleSeconds} s`);
      await keepEvidence(page, `unsettled-${ids.join("-")}`);
      return now;
    }
    last = now;
  }
}

/** Records what is wrong with the frame's lit pixels; answers whether all was well. */
function expectClear(frame, what, failures) {
  const sides = ["top", "left", "bottom", "right"].filter((side) => frame[side] < clearBand);
  if (frame.count < 400) failures.push(`${what}: only ${frame.count} lit pixels`);
  else if (sides.length > 0)
    failures.push(`${what}: lit pixels within ${clearBand} px of the ${sides.join(", ")} edge`);
  else return true;
  return false;
}

async function keepShot(page, name) {
  if (!shotsDir) return;
  mkdirSync(shotsDir, { recursive: true });
  writeFileSync(
    path.join(shotsDir, `${name}.png`),
    await page.screenshot({ omitBackground: true }),
  );
}

const store = (page) => page.evaluate(() => window.__exposed.store());

describe("figures inside the display window", () => {
  test("each figure alone, turned all the way round", async () => {
    // Effects and the auto-rotation off, so that only the figure draws and the turn is the test's.
    const settings = {
      displayEffectEnabled: false,
      autoRotate: false,
      autoRotatePreferenceSet: true,
    };
    const { page, context, file } = await openDisplay(settings, singleWindow);
    const failures = [];
    try {
      for (const id of FIGURE_IDS) {
        // Chosen as the control panel does: in the settings file, which the page reads back (and
        // chosen again should a save of the page's own start have written over it).
        await waitUntil(
          async () => {
            if (file.settings?.currentPet?.id !== id)
              file.settings = { ...file.settings, currentPet: { id } };
            return (await store(page)).currentPet.id === id;
          },
          `${id} taken from the settings file`,
          chooseSeconds * 1000,
        );
        if (!expectClear(await settledFrame(page, [id], failures), id, failures))
          await keepEvidence(page, id);
        await keepShot(page, `single-${id}`);
        for (const look of await turnAndLook(page, turns, turnPixels)) {
          expectClear(look, `${id} turned by ${look.yaw.toFixed(2)} rad`, failures);
        }
        const { yaw } = await page.evaluate(() => window.__exposed.view());
        assert.ok(yaw >= 2 * Math.PI, `${id} turned once round (${yaw})`);
      }
    } finally {
      await context.close();
    }
    assert.deepEqual(failures, []);
  });

  // Arrangement j puts figure (j + 4 s) mod 25 in place s: over the 25 arrangements every figure
  // stands once in each of the six places. Six figures lay "single-row" out as "tiered-rows", so a
  // few arrangements show that it draws the same.
  const arrangements = FIGURE_IDS.map((_, j) =>
    [0, 1, 2, 3, 4, 5].map((s) => FIGURE_IDS[(j + 4 * s) % FIGURE_IDS.length]),
  );
  const sweeps = {
    "hero-steps": arrangements,
    "tiered-rows": arrangements,
    "single-row": arrangements.slice(0, 3),
  };
  for (const [layout, shown] of Object.entries(sweeps)) {
    test(`six figures in ${layout}`, async () => {
      const settings = {
        displayMode: "showcase",
        showcasePetIds: shown[0],
        showcaseLayoutId: layout,
        displayEffectEnabled: false,
      };
      const failures = [];
      const { page, context } = await openDisplay(settings, showcaseWindow);
      try {
        for (const [j, ids] of shown.entries()) {
          if (j > 0) {
            await page.evaluate((next) => window.__exposed.store().setShowcasePetIds(next), ids);
          }
          const { showcasePetIds, showcaseLayoutId } = await store(page);
          assert.deepEqual(showcasePetIds, ids);
          assert.equal(showcaseLayoutId, layout === "single-row" ? "tiered-rows" : layout);
          const frame = await settledFrame(page, ids, failures);
          if (j < 4) await keepShot(page, `showcase-${layout}-${j}`);
          if (!expectClear(frame, `${layout}: ${ids.join(", ")}`, failures))
            await keepEvidence(page, `${layout}-${j}`);
        }
      } finally {
        await context.close();
      }
      assert.deepEqual(failures, []);
    });
  }
});
