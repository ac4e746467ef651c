import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BoxGeometry, Group, Mesh, MeshStandardMaterial, Texture } from "three";
import { modelBaseConfigs } from "./baseStyles";
import { ModelBase } from "./ModelBase";
import { ReactThreeTestRenderer } from "../testing/threeTestRenderer";

// The loader is replaced: every stand of a test draws the one scene a loaded file would give.
const loaded = vi.hoisted(() => ({ scene: null as unknown, forgotten: [] as string[] }));
vi.mock("../figure/gltfLoading", () => ({
  useFigureGltf: () => ({ scene: loaded.scene }),
  forgetGltf: (url: string) => loaded.forgotten.push(url),
}));

const url = "asset://localhost/models/zibbo-base-01/model.glb";
const config = modelBaseConfigs["zibbo-base-01"]!;

function standFile() {
  const geometry = new BoxGeometry(1, 0.2, 1);
  const texture = new Texture();
  const scene = new Group();
  scene.add(new Mesh(geometry, new MeshStandardMaterial({ map: texture })));
  return {
    scene,
    geometryDisposed: vi.spyOn(geometry, "dispose"),
    textureDisposed: vi.spyOn(texture, "dispose"),
  };
}

function Showcase({ count }: { count: number }) {
  return (
    <group>
      {Array.from({ length: count }, (_, i) => (
        <ModelBase key={i} url={url} config={config} scale={0.1 + i * 0.01} baseRadius={1} />
      ))}
    </group>
  );
}

beforeEach(() => {
  vi.useFakeTimers();
  loaded.forgotten = [];
});
afterEach(() => {
  vi.useRealTimers();
});

describe("a stand file shared by the figures of a showcase", () => {
  it("stays loaded, with its geometry and textures, until no stand uses it", async () => {
    const file = standFile();
    loaded.scene = file.scene;
    const renderer = await ReactThreeTestRenderer.create(<Showcase count={3} />);
    await ReactThreeTestRenderer.act(async () => renderer.update(<Showcase count={2} />));
    await vi.advanceTimersByTimeAsync(5000);
    expect(loaded.forgotten).toEqual([]);
    expect(file.geometryDisposed).not.toHaveBeenCalled();
    expect(file.textureDisposed).not.toHaveBeenCalled();

    await ReactThreeTestRenderer.act(async () => renderer.update(<Showcase count={0} />));
    await vi.advanceTimersByTimeAsync(5000);
    expect(loaded.forgotten).toEqual([url]);
    expect(file.geometryDisposed).toHaveBeenCalled();
    expect(file.textureDisposed).toHaveBeenCalled();
    await renderer.unmount();
  });

  it("is kept by a stand that is only remounted", async () => {
    const file = standFile();
    loaded.scene = file.scene;
    const renderer = await ReactThreeTestRenderer.create(<Showcase count={1} />);
    await ReactThreeTestRenderer.act(async () => renderer.update(<Showcase count={0} />));
    await vi.advanceTimersByTimeAsync(300);
    await ReactThreeTestRenderer.act(async () => renderer.update(<Showcase count={1} />));
    await vi.advanceTimersByTimeAsync(5000);
    expect(loaded.forgotten).toEqual([]);
    expect(file.geometryDisposed).not.toHaveBeenCalled();
    await renderer.unmount();
    await vi.advanceTimersByTimeAsync(5000);
    expect(loaded.forgotten).toEqual([url]);
  });
});
