// Small files the custom-figure page tests make for themselves: a GLB figure built by the model
// tools and a solid-colour PNG thumbnail.
import { crc32, deflateSync } from "node:zlib";
import * as THREE from "three";
import { toGlb } from "../../tools/models/glb.mjs";

/** A little robot (body, head, two feet) as GLB bytes: a few hundred triangles. */
export async function robotGlb() {
  const material = (color) => new THREE.MeshStandardMaterial({ color, roughness: 0.6 });
  const root = new THREE.Group();
  root.name = "robot";
  const body = new THREE.Group();
  body.name = "body";
  root.add(body);
  const parts = [
    [new THREE.BoxGeometry(1, 1.2, 0.7), material("#e06040"), [0, 1.1, 0]],
    [new THREE.SphereGeometry(0.45, 16, 12), material("#f0d070"), [0, 2.1, 0]],
    [new THREE.BoxGeometry(0.35, 0.5, 0.5), material("#405070"), [-0.3, 0.25, 0]],
    [new THREE.BoxGeometry(0.35, 0.5, 0.5), material("#405070"), [0.3, 0.25, 0]],
  ];
  parts.forEach(([geometry, mat, position], index) => {
    const mesh = new THREE.Mesh(geometry, mat);
    mesh.name = `part-${index}`;
    mesh.position.set(...position);
    mesh.updateMatrix();
    body.add(mesh);
  });
  return Buffer.from(await toGlb(root));
}

function chunk(type, data) {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const typed = Buffer.concat([Buffer.from(type, "ascii"), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

/** A width x height PNG of one opaque colour [r, g, b]. */
export function solidPng(width, height, [r, g, b]) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 2, 0, 0, 0], 8); // 8 bits, RGB
  const row = Buffer.concat([Buffer.from([0]), Buffer.from(Array(width).fill([r, g, b]).flat())]);
  const pixels = Buffer.concat(Array(height).fill(row));
  return Buffer.concat([
    Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]),
    chunk("IHDR", header),
    chunk("IDAT", deflateSync(pixels)),
    chunk("IEND", Buffer.alloc(0)),
  ]);
}

/**
 * The same GLB with its JSON chunk padded with zero bytes instead of spaces, as some exporters
 * write it: at least one zero, the chunk still a multiple of 4 bytes long.
 */
export function zeroPaddedGlb(glb) {
  const jsonLength = glb.readUInt32LE(12);
  assertJsonChunk(glb);
  const json = glb
    .subarray(20, 20 + jsonLength)
    .toString("utf8")
    .trimEnd();
  const body = Buffer.from(json, "utf8");
  const padded = Buffer.concat([body, Buffer.alloc(4 - (body.length % 4))]);
  const rest = glb.subarray(20 + jsonLength);
  const out = Buffer.concat([Buffer.alloc(20), padded, rest]);
  glb.copy(out, 0, 0, 12);
  out.writeUInt32LE(out.length, 8);
  out.writeUInt32LE(padded.length, 12);
  out.write("JSON", 16, "ascii");
  return out;
}

function assertJsonChunk(glb) {
  if (glb.toString("ascii", 0, 4) !== "glTF" || glb.toString("ascii", 16, 20) !== "JSON")
    throw new Error("not a GLB whose first chunk is JSON");
}
