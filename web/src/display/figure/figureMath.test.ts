import { describe, expect, it } from "vitest";
import {
  BoxGeometry,
  BufferGeometry,
  Color,
  Float32BufferAttribute,
  Group,
  Mesh,
  MeshLambertMaterial,
  MeshStandardMaterial,
  PlaneGeometry,
  Vector3,
} from "three";
import { clampNumber, bobOffset } from "./placement";
import { readDisplayConfig, effectiveDisplayConfig } from "./displayConfig";
import { robustBoundingBox, boxMaxSide } from "./robustBoundingBox";
import { normalizeFigure } from "./normalize";
import { finishMaterial, applyMaterialFinish } from "./finishes";

describe("display configuration", () => {
  it.each([
    [3, 2.5],
    [0.1, 0.35],
    ["1.5", 1],
    [Number.NaN, 1],
    [1.2, 1.2],
  ])("display_scale %s reads as %s", (value, expected) => {
    expect(readDisplayConfig({ display_scale: value }).displayScale).toBe(expected);
  });

  it("clamps base_radius and keeps any finite default rotation", () => {
    expect(readDisplayConfig({ base_radius: 3 }).baseRadius).toBe(2.4);
    expect(readDisplayConfig({ base_radius: 0.2 }).baseRadius).toBe(0.55);
    expect(readDisplayConfig({ default_rotation_y: 12 }).defaultRotationY).toBe(12);
    expect(readDisplayConfig({ default_rotation_y: Infinity }).defaultRotationY).toBe(0);
    expect(clampNumber(undefined, 7, 0, 1)).toBe(7);
  });

  it("lets the store decide finish, env intensity and highlight softness", () => {
    const config = effectiveDisplayConfig(
      { material_finish: "soft_matte", material_original_env_multiplier: 0.58, display_scale: 2 },
      "original",
      { envIntensity: 1.6, ior: 1.4 },
      0.3,
    );
    expect(config.material_finish).toBe("original");
    expect(config.material_env_intensity).toBeCloseTo(0.928);
    expect(config.material_ior).toBe(1.4);
    expect(config.material_highlight_softness).toBe(0.3);
    expect(config.display_scale).toBe(2);
  });

  it("floats between 0 and the bob amplitude", () => {
    for (let t = 0; t < 10; t += 0.37) {
      expect(bobOffset(t)).toBeGreaterThanOrEqual(0);
      expect(bobOffset(t)).toBeLessThanOrEqual(0.01);
    }
  });
});

function pointCloud(points: number[][]): Mesh {
  const geometry = new BufferGeometry();
  geometry.setAttribute("position", new Float32BufferAttribute(points.flat(), 3));
  return new Mesh(geometry);
}

/** A 1 x 2 x 1 body standing on a 10 x 10 ground plate. */
function figureOnPlate(): Group {
  const figure = new Group();
  const body = new Mesh(new BoxGeometry(1, 2, 1, 4, 8, 4));
  body.position.y = 1;
  const plate = new Mesh(new PlaneGeometry(10, 10, 1, 1));
  plate.rotation.x = -Math.PI / 2;
  figure.add(body, plate);
  return figure;
}

describe("robustBoundingBox", () => {
  it("is null below 16 vertices and for a non-finite vertex", () => {
    expect(
      robustBoundingBox(pointCloud(Array.from({ length: 15 }, (_, i) => [i, i, i]))),
    ).toBeNull();
    const points = Array.from({ length: 40 }, (_, i) => [i, i, i]);
    points[39] = [Number.NaN, Number.NaN, Number.NaN];
    // one stray NaN falls outside the trimmed percentiles
    const box = robustBoundingBox(pointCloud(points))!;
    expect([box.min.x, box.max.x].every(Number.isFinite)).toBe(true);
  });

  it("sizes a figure on a wide ground plate by its body", () => {
    const figure = figureOnPlate();
    const robust = robustBoundingBox(figure)!;
    expect(boxMaxSide(robust)).toBeLessThan(0.78 * 10);
    normalizeFigure(figure, 1);
    figure.updateWorldMatrix(true, true);
    const after = robustBoundingBox(figure)!;
    expect(boxMaxSide(after)).toBeCloseTo(5, 0);
    expect(after.min.y).toBeCloseTo(0, 5);
  });

  it("normalises a small model by its full box to the nominal size times display scale", () => {
    const mesh = new Mesh(new BoxGeometry(0.2, 0.4, 0.2));
    mesh.position.set(3, 7, -2);
    const root = new Group();
    root.add(mesh);
    normalizeFigure(root, 0.5);
    root.updateWorldMatrix(true, true);
    const box = robustBoundingBox(root)!;
    expect(box.max.y - box.min.y).toBeCloseTo(2.5);
    expect(box.min.y).toBeCloseTo(0);
    expect((box.min.x + box.max.x) / 2).toBeCloseTo(0);
    expect((box.min.z + box.max.z) / 2).toBeCloseTo(0);
  });

  it("finds the percentiles a full sort of the world coordinates finds", () => {
    let seed = 11;
    const random = () => ((seed = (seed * 16807) % 2147483647) / 2147483647) * 2 - 1;
    const cloud = (count: number) =>
      pointCloud(Array.from({ length: count }, () => [random(), 3 * random(), random() ** 3]));
    const root = new Group();
    root.position.set(1, -2, 0.5);
    root.rotation.set(0.3, 1.1, -0.2);
    const inner = new Group();
    inner.scale.set(2, 0.5, 1.5);
    const hidden = cloud(50);
    hidden.visible = false;
    const stray = cloud(40);
    stray.position.set(30, 0, 0);
    inner.add(cloud(700), stray, hidden);
    root.add(inner, cloud(300));
    root.updateWorldMatrix(true, true);

    const axes: number[][] = [[], [], []];
    root.traverse((child) => {
      const position = (child as Mesh).geometry?.getAttribute("position");
      if (!child.visible || !position) return;
      for (let i = 0; i < position.count; i++) {
        const v = new Vector3().fromBufferAttribute(position, i).applyMatrix4(child.matrixWorld);
        v.toArray().forEach((value, axis) => axes[axis]!.push(value));
      }
    });
    const sorted = axes.map((list) => Float64Array.from(list).sort());
    const at = (list: Float64Array, p: number) => list[Math.floor((list.length - 1) * p)];
    const box = robustBoundingBox(root)!;
    expect(box.min.toArray()).toEqual(sorted.map((list) => at(list, 0.025)));
    expect(box.max.toArray()).toEqual(sorted.map((list) => at(list, 0.975)));
  });

  it("stands a moved and turned figure on its body after scaling it", () => {
    const figure = figureOnPlate();
    figure.position.set(3, -2, 1.5);
    figure.rotation.y = 0.7;
    normalizeFigure(figure, 0.8);
    const after = robustBoundingBox(figure)!;
    expect(boxMaxSide(after)).toBeCloseTo(5 * 0.8, 5);
    expect(after.min.y).toBeCloseTo(0, 5);
    expect((after.min.x + after.max.x) / 2).toBeCloseTo(0, 5);
    expect((after.min.z + after.max.z) / 2).toBeCloseTo(0, 5);
  });

  it("gives null when the trimmed box is not finite", () => {
    const points = Array.from({ length: 16 }, () => [Number.NaN, 0, 0]);
    expect(robustBoundingBox(pointCloud(points))).toBeNull();
  });
});

describe("finishes", () => {
  it("turns a rough PBR material into a lifted Lambert under soft matte", () => {
    const source = new MeshStandardMaterial({ color: new Color(0.8, 0.8, 0.8), roughness: 0.2 });
    const result = finishMaterial(source, { material_finish: "soft_matte" });
    expect(result).toBeInstanceOf(MeshLambertMaterial);
    expect((result as MeshLambertMaterial).color.r).toBeGreaterThan(0.8);
    expect(source.roughness).toBe(0.2);
  });

  it("ends the original finish matte: roughness at least 0.96, env intensity at most 0.1", () => {
    const source = new MeshStandardMaterial({ roughness: 0.2, metalness: 0.9, envMapIntensity: 2 });
    const result = finishMaterial(source, {
      material_finish: "original",
      material_env_intensity: 0.928,
    }) as MeshStandardMaterial;
    expect(result.roughness).toBeGreaterThanOrEqual(0.96);
    expect(result.metalness).toBe(0);
    expect(result.envMapIntensity).toBeLessThanOrEqual(0.1);
  });

  it("sets the three targets for another finish and leaves colours alone when the colour keys are 0", () => {
    const source = new MeshStandardMaterial({ color: new Color(0.3, 0.5, 0.7), roughness: 0.1 });
    const result = finishMaterial(source, {
      material_warmth: 0,
      material_saturation: 0,
      material_brightness: 0,
    }) as MeshStandardMaterial;
    expect(result.roughness).toBe(0.92);
    expect(result.color.equals(source.color)).toBe(true);
  });

  it("does not warm black", () => {
    const source = new MeshStandardMaterial({ color: new Color(0, 0, 0) });
    const result = finishMaterial(source, {
      material_warmth: 0.35,
      material_saturation: 0,
      material_brightness: 0,
    }) as MeshStandardMaterial;
    expect(result.color.getHex()).toBe(0x000000);
  });

  it("maps material lists element by element", () => {
    const mesh = new Mesh(new BoxGeometry(), [
      new MeshStandardMaterial(),
      new MeshStandardMaterial(),
    ]);
    applyMaterialFinish(mesh, { material_finish: "soft_matte" });
    expect((mesh.material as unknown[]).length).toBe(2);
    expect((mesh.material as unknown[])[1]).toBeInstanceOf(MeshLambertMaterial);
  });
});
