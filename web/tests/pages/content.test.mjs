// Every generated model opens in three.js's glTF loader in Chromium: meshes,
// the figures' Idle and Dance clips, and a rest pose standing on y = 0.
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { openStage } from "../../tools/render/browser.mjs";
import {
  FIGURE_IDS,
  BASE_IDS,
  ZIBBO_IDS,
  paths,
  figureModelPath,
} from "../../tools/content/layout.mjs";

let stage;
before(async () => {
  stage = await openStage();
});
after(async () => {
  await stage?.close();
});

describe("generated models in three.js", () => {
  const figures = [
    ...FIGURE_IDS.map((id) => figureModelPath(id)),
    ...ZIBBO_IDS.map((id) => paths.webVariant(id)),
  ];
  for (const file of figures) {
    test(`${file} loads as a figure with its clips`, async () => {
      const model = await stage.inspect(file);
      assert.ok(model.meshes > 0);
      assert.deepEqual(model.animations, ["Idle", "Dance"]);
      assert.ok(Math.abs(model.min[1]) < 1e-4, `bottom at ${model.min[1]}`);
    });
  }
  for (const id of BASE_IDS) {
    test(`stand ${id} loads standing on y = 0`, async () => {
      const model = await stage.inspect(paths.base(id));
      assert.ok(model.meshes > 0);
      assert.deepEqual(model.animations, []);
      assert.ok(Math.abs(model.min[1]) < 1e-4);
      assert.ok(model.max[1] > 0.05);
    });
  }
});
