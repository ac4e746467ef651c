import { GLTFLoader } from "three-stdlib";
import { describe, expect, it, vi } from "vitest";
import { spaceOutGlbJsonPadding } from "./glbJsonPadding";

const preload = vi.fn();
vi.mock("@react-three/drei", () => ({
  useGLTF: Object.assign(() => undefined, { preload, clear: () => {} }),
}));
const { prefetchGltf } = await import("./gltfLoading");

const minimalGltf = '{"asset":{"version":"2.0"},"scenes":[{"nodes":[0]}],"nodes":[{"name":"n"}]}';

function chunk(type: string, body: Uint8Array): Uint8Array {
  const out = new Uint8Array(8 + body.length);
  const view = new DataView(out.buffer);
  view.setUint32(0, body.length, true);
  out.set(new TextEncoder().encode(type), 4);
  out.set(body, 8);
  return out;
}

/** A GLB whose JSON chunk is `json` followed by `padding`, with the chunks in the given order. */
function glb(json: string, padding: number[], binFirst = false): ArrayBuffer {
  const jsonChunk = chunk("JSON", new Uint8Array([...new TextEncoder().encode(json), ...padding]));
  const binChunk = chunk("BIN\0", new Uint8Array([1, 0, 0, 0]));
  const chunks = binFirst ? [binChunk, jsonChunk] : [jsonChunk, binChunk];
  const length = 12 + chunks.reduce((sum, c) => sum + c.length, 0);
  const out = new Uint8Array(length);
  const view = new DataView(out.buffer);
  out.set(new TextEncoder().encode("glTF"), 0);
  view.setUint32(4, 2, true);
  view.setUint32(8, length, true);
  let offset = 12;
  for (const c of chunks) {
    out.set(c, offset);
    offset += c.length;
  }
  return out.buffer;
}

function jsonChunkText(data: ArrayBuffer, binFirst = false): string {
  const view = new DataView(data);
  const offset = binFirst ? 12 + 8 + view.getUint32(12, true) : 12;
  const length = view.getUint32(offset, true);
  return new TextDecoder().decode(new Uint8Array(data, offset + 8, length));
}

describe("spaceOutGlbJsonPadding", () => {
  it.each<[string, number[], boolean, boolean]>([
    ["zero padding", [0, 0, 0], false, true],
    ["zeros after spaces and line breaks", [0x20, 0x0a, 0, 0x0d, 0, 0, 0, 0, 0, 0, 0], false, true],
    ["zero padding after a binary chunk", [0, 0, 0], true, true],
    ["space padding", [0x20, 0x20, 0x20], false, false],
  ])("lets the JSON chunk parse with %s", (_, padding, binFirst, changes) => {
    const data = glb(minimalGltf, padding, binFirst);
    const binBefore = new Uint8Array(data.slice(0));
    expect(spaceOutGlbJsonPadding(data)).toBe(changes);
    const text = jsonChunkText(data, binFirst);
    expect(JSON.parse(text)).toEqual(JSON.parse(minimalGltf));
    expect(text.trimEnd()).toBe(minimalGltf);
    // Only padding bytes changed: the byte count and the other chunk stay.
    expect(data.byteLength).toBe(binBefore.length);
    const changed = new Uint8Array(data).filter((b, i) => b !== binBefore[i]);
    expect(changed.every((b) => b === 0x20)).toBe(true);
  });

  it("keeps zero bytes that are not trailing padding", () => {
    // A zero before a closing brace stays: the file is broken and the loader says so.
    const broken = minimalGltf.slice(0, -1) + "\0}";
    const data = glb(broken, [0, 0]);
    spaceOutGlbJsonPadding(data);
    expect(jsonChunkText(data)).toBe(broken + "  ");
  });

  it.each([
    ["a text file", new TextEncoder().encode("not a model at all\0\0\0\0").buffer],
    ["a short file", new Uint8Array([0x67, 0x6c]).buffer],
    ["a chunk longer than the file", glb(minimalGltf, [0, 0, 0]).slice(0, 40)],
  ])("leaves %s alone without throwing", (_, data: ArrayBuffer) => {
    const before = new Uint8Array(data.slice(0));
    expect(spaceOutGlbJsonPadding(data)).toBe(false);
    expect(new Uint8Array(data)).toEqual(before);
  });
});

describe("the figure loader", () => {
  it("parses a GLB whose JSON chunk is padded with zero bytes", async () => {
    prefetchGltf("asset://figure.glb");
    const extendLoader = preload.mock.calls[0]?.[3] as (loader: GLTFLoader) => void;
    const loader = new GLTFLoader();
    extendLoader(loader);
    extendLoader(loader); // the shared loader is extended for every load
    const gltf = await loader.parseAsync(glb(minimalGltf, [0, 0, 0]), "");
    expect(gltf.scene.getObjectByName("n")).toBeTruthy();
  });
});
