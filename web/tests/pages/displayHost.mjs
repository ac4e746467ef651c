// A scripted host for the display window: answers the app's commands and the shell's window
// calls the way a 1920 x 1080 desktop would, and serves local model files to the page.
import { readFile } from "node:fs/promises";
import path from "node:path";
import { webDir } from "./harness.mjs";

export const repoDir = path.resolve(webDir, "..");
export const shippedModel = (id) => path.join(repoDir, "resources/models", id, "model.glb");
export const assetPrefix = "/__asset__/";

const monitor = {
  name: "test",
  position: { x: 0, y: 0 },
  size: { width: 1920, height: 1080 },
  scaleFactor: 1,
  workArea: { position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 } },
};

/** Answers for a display window whose settings are `settings` (null: none saved). */
export function displayAnswers({ settings = null, models = {} } = {}) {
  return ({ cmd, args }) => {
    switch (cmd) {
      case "load_app_settings":
        return { ok: settings };
      case "list_custom_figures":
        return { ok: [] };
      case "get_bundled_model_path":
      case "get_local_model_path":
        return { ok: models[args.petId] ?? null };
      case "load_window_position":
        return { ok: null };
      case "plugin:window|outer_position":
        return { ok: { x: 1600, y: 700 } };
      case "plugin:window|outer_size":
      case "plugin:window|inner_size":
        return { ok: { width: 264, height: 330 } };
      case "plugin:window|current_monitor":
      case "plugin:window|primary_monitor":
        return { ok: monitor };
      case "plugin:event|listen":
        return { ok: 1 };
      default:
        return { ok: null };
    }
  };
}

/**
 * Lets the test read what the page exposes to the test probe: window.__exposed.<name>() (the store,
 * the view, the figures drawn). Call before the page loads.
 */
export async function exposePageState(page) {
  await page.addInitScript(() => {
    window.__exposed = {};
    window.__kestuProbe = { expose: (name, read) => (window.__exposed[name] = read) };
  });
}

/** Loading a figure on a machine at a load of 60 takes seconds; this is far more than it needs. */
export const figureLoadSeconds = 120;

/**
 * Waits until the stage has drawn exactly the figures `ids` (by the page's own word, which
 * exposePageState makes readable); fails at once should a figure fail to load.
 */
export async function figuresDrawn(page, ids, seconds = figureLoadSeconds) {
  try {
    await page.waitForFunction(
      (expected) => {
        const stage = document.querySelector("#pet-scene-container");
        if (stage?.textContent?.includes("手办加载失败"))
          throw new Error("a figure failed to load");
        const drawn = window.__exposed.drawnFigures?.() ?? [];
        return drawn.length === expected.length && expected.every((id) => drawn.includes(id));
      },
      ids,
      { polling: 50, timeout: seconds * 1000 },
    );
  } catch (error) {
    const drawn = await page.evaluate(() => window.__exposed.drawnFigures?.()).catch(() => null);
    throw new Error(`${ids.join(", ")} not drawn (drawn: ${JSON.stringify(drawn)}): ${error}`);
  }
}

/** Waits until the page has drawn a frame after this call. */
export function nextFrame(page) {
  return page.evaluate(() => new Promise((resolve) => window.requestAnimationFrame(resolve)));
}

/** Lets the page read local files under the harness's stand-in for the asset scheme. */
export async function serveLocalFiles(page, origin) {
  await page.addInitScript((base) => {
    window.__KESTU_ASSET_BASE__ = base;
  }, origin + assetPrefix);
  await page.route(`${origin}${assetPrefix}**`, async (route) => {
    const encoded = new URL(route.request().url()).pathname.slice(assetPrefix.length);
    try {
      const body = await readFile(decodeURIComponent(encoded));
      await route.fulfill({ status: 200, body, contentType: "model/gltf-binary" });
    } catch {
      await route.fulfill({ status: 404, body: "missing" });
    }
  });
}

/**
 * Screenshot of the page without its background, decoded in the page: the alpha of each
 * pixel, on a grid of `step` pixels.
 */
export async function alphaGrid(page, step = 4) {
  const png = await page.screenshot({ omitBackground: true });
  return page.evaluate(
    async ({ data, step }) => {
      // a blob address: the page's security policy admits blob: images, not data: ones
      const bytes = Uint8Array.from(window.atob(data), (c) => c.charCodeAt(0));
      const image = new window.Image();
      image.src = URL.createObjectURL(new window.Blob([bytes], { type: "image/png" }));
      await image.decode();
      const canvas = document.createElement("canvas");
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext("2d");
      context.drawImage(image, 0, 0);
      const pixels = context.getImageData(0, 0, image.width, image.height).data;
      const rows = [];
      for (let y = 0; y < image.height; y += step) {
        const row = [];
        for (let x = 0; x < image.width; x += step) row.push(pixels[(y * image.width + x) * 4 + 3]);
        rows.push(row);
      }
      return { width: image.width, height: image.height, step, rows };
    },
    { data: png.toString("base64"), step },
  );
}

/** How many grid pixels inside the rectangle (fractions of the page) are not transparent. */
export function opaqueIn(grid, { left, top, right, bottom }) {
  let count = 0;
  grid.rows.forEach((row, j) => {
    const y = (j * grid.step) / grid.height;
    if (y < top || y >= bottom) return;
    row.forEach((alpha, i) => {
      const x = (i * grid.step) / grid.width;
      if (x >= left && x < right && alpha > 16) count++;
    });
  });
  return count;
}
