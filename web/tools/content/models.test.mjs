// Checks the committed models: GLB structure, self-containment, standing on
// y = 0, and that the committed bytes are what the generator builds.
import { describe, expect, it } from "vitest";
import crypto from "node:crypto";
import fs from "node:fs";
import { NodeIO } from "@gltf-transform/core";
import * as THREE from "three";
import {
  FIGURE_IDS,
  BASE_IDS,
  ZIBBO_IDS,
  SHIPPED_IDS,
  paths,
  abs,
  figureModelPath,
} from "./layout.mjs";
import { glbJobs } from "../models/build.mjs";

const JSON_CHUNK = 0x4e4f534a;
const BIN_CHUNK = 0x004e4942;

/** Reads the GLB container by hand, independent of any glTF library. */
function parseGlb(bytes) {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  expect(bytes.byteLength).toBeGreaterThanOrEqual(20);
  expect(view.getUint32(0, true)).toBe(0x46546c67); // "glTF"
  expect(view.getUint32(4, true)).toBe(2);
  expect(view.getUint32(8, true)).toBe(bytes.byteLength);
  const jsonLength = view.getUint32(12, true);
  expect(view.getUint32(16, true)).toBe(JSON_CHUNK);
  expect(jsonLength % 4).toBe(0);
  const json = JSON.parse(Buffer.from(bytes.subarray(20, 20 + jsonLength)).toString("utf8"));
  let bin = null;
  const next = 20 + jsonLength;
  if (next < bytes.byteLength) {
    expect(view.getUint32(next + 4, true)).toBe(BIN_CHUNK);
    bin = { length: view.getUint32(next, true) };
    expect(next + 8 + bin.length).toBe(bytes.byteLength);
  }
  return { json, bin };
}

function expectSelfContainedGltf({ json, bin }) {
  expect(json.asset?.version).toBe("2.0");
  expect(json.scenes?.length ?? 0).toBeGreaterThanOrEqual(1);
  expect(json.meshes?.length ?? 0).toBeGreaterThanOrEqual(1);
  expect(json.extensionsRequired ?? []).toEqual([]);
  expect(json.extensionsUsed ?? []).toEqual([]);
  expect(json.buffers).toHaveLength(1);
  expect(json.buffers[0].uri).toBeUndefined();
  expect(bin).not.toBeNull();
  expect(bin.length).toBeGreaterThanOrEqual(json.buffers[0].byteLength);
  for (const image of json.images ?? []) expect(image.uri).toBeUndefined();
  for (const material of json.materials ?? []) expect(material.pbrMetallicRoughness).toBeDefined();
}

const io = new NodeIO();

/** Exact bounds of the rest pose: every vertex through its node's world matrix. */
async function boundsOf(relative) {
  const doc = await io.readBinary(new Uint8Array(fs.readFileSync(abs(relative))));
  const box = new THREE.Box3();
  const v = new THREE.Vector3();
  for (const node of doc.getRoot().listNodes()) {
    const mesh = node.getMesh();
    if (!mesh) continue;
    const world = new THREE.Matrix4().fromArray(node.getWorldMatrix());
    for (const primitive of mesh.listPrimitives()) {
      const position = primitive.getAttribute("POSITION");
      for (let i = 0; i < position.getCount(); i++)
        box.expandByPoint(v.fromArray(position.getElement(i, [])).applyMatrix4(world));
    }
  }
  return { min: box.min.toArray(), max: box.max.toArray() };
}

const figureFiles = FIGURE_IDS.map((id) => [id, figureModelPath(id)]);
const otherFiles = [
  ...ZIBBO_IDS.map((id) => [`${id} web`, paths.webVariant(id)]),
  ...BASE_IDS.map((id) => [id, paths.base(id)]),
];

describe("generated models", () => {
  it("puts the six shipped figures in the resources and every other figure on the asset host", () => {
    for (const id of FIGURE_IDS) {
      const shipped = fs.existsSync(abs(paths.shippedModel(id)));
      const hosted = fs.existsSync(abs(paths.hostedModel(id)));
      expect([id, shipped, hosted]).toEqual([
        id,
        SHIPPED_IDS.includes(id),
        !SHIPPED_IDS.includes(id),
      ]);
    }
  });

  it.each([...figureFiles, ...otherFiles])(
    "%s is a small self-contained glTF 2.0 binary",
    (_name, relative) => {
      const bytes = new Uint8Array(fs.readFileSync(abs(relative)));
      expect(bytes.byteLength).toBeLessThan(300 * 1024);
      expectSelfContainedGltf(parseGlb(bytes));
    },
  );

  it.each(figureFiles)(
    "%s stands upright on y = 0 and carries Idle and Dance clips",
    async (_id, relative) => {
      const { min, max } = await boundsOf(relative);
      expect(Math.abs(min[1])).toBeLessThan(1e-4);
      const height = max[1] - min[1];
      expect(height).toBeGreaterThan(0.5);
      // Centred over the origin so the display's footprint centring is a no-op.
      expect(Math.abs((min[0] + max[0]) / 2)).toBeLessThan(1e-3);
      expect(Math.abs((min[2] + max[2]) / 2)).toBeLessThan(1e-3);
      const { json } = parseGlb(new Uint8Array(fs.readFileSync(abs(relative))));
      expect(json.animations.map((a) => a.name)).toEqual(["Idle", "Dance"]);
    },
  );

  it.each(BASE_IDS.map((id) => [id, paths.base(id)]))(
    "stand %s is wider than tall and rests on y = 0",
    async (_id, relative) => {
      const { min, max } = await boundsOf(relative);
      expect(Math.abs(min[1])).toBeLessThan(1e-4);
      const width = Math.max(max[0] - min[0], max[2] - min[2]);
      expect(max[1] - min[1]).toBeLessThan(width * 0.4);
    },
  );

  it("matches what the generator builds, byte for byte", async () => {
    const stale = [];
    for (const job of glbJobs()) {
      const built = await job.build();
      const sha = (b) => crypto.createHash("sha256").update(b).digest("hex");
      if (sha(built) !== sha(fs.readFileSync(abs(job.path)))) stale.push(job.path);
    }
    expect(stale).toEqual([]);
  }, 300_000);
});
