import { Box3, Vector3, type Object3D, type Mesh, type BufferGeometry } from "three";

const lowPercentile = 0.025;
const highPercentile = 0.975;
const minimumVertices = 16;

function percentile(sorted: Float64Array, p: number): number {
  const n = sorted.length;
  const index = Math.min(n - 1, Math.max(0, Math.floor((n - 1) * p)));
  return sorted[index] ?? Number.NaN;
}

/**
 * The box of the central 95 % of vertices on each axis, so stray particles, ground plates and
 * long props do not decide a figure's size. Null for fewer than 16 vertices or a non-finite box.
 */
export function robustBoundingBox(object: Object3D): Box3 | null {
  object.updateWorldMatrix(true, true);
  const xs: number[] = [];
  const ys: number[] = [];
  const zs: number[] = [];
  const v = new Vector3();
  object.traverse((child) => {
    if (!child.visible) return;
    const geometry = (child as Mesh).geometry as BufferGeometry | undefined;
    const position = geometry?.getAttribute?.("position");
    if (!position) return;
    for (let i = 0; i < position.count; i++) {
      v.fromBufferAttribute(position, i).applyMatrix4(child.matrixWorld);
      xs.push(v.x);
      ys.push(v.y);
      zs.push(v.z);
    }
  });
  if (xs.length < minimumVertices) return null;
  const axes = [xs, ys, zs].map((list) => Float64Array.from(list).sort());
  const [sx, sy, sz] = axes as [Float64Array, Float64Array, Float64Array];
  const numbers = [
    percentile(sx, lowPercentile),
    percentile(sy, lowPercentile),
    percentile(sz, lowPercentile),
    percentile(sx, highPercentile),
    percentile(sy, highPercentile),
    percentile(sz, highPercentile),
  ];
  if (!numbers.every(Number.isFinite)) return null;
  const [x0, y0, z0, x1, y1, z1] = numbers as [number, number, number, number, number, number];
  return new Box3(new Vector3(x0, y0, z0), new Vector3(x1, y1, z1));
}

export function boxMaxSide(box: Box3): number {
  const size = box.getSize(new Vector3());
  return Math.max(size.x, size.y, size.z);
}
