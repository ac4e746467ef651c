import {
  Box3,
  Vector3,
  type BufferAttribute,
  type BufferGeometry,
  type InterleavedBufferAttribute,
  type Matrix4,
  type Mesh,
  type Object3D,
} from "three";
import { selectNth } from "./orderStatistic";

const lowPercentile = 0.025;
const highPercentile = 0.975;
const minimumVertices = 16;

interface Positions {
  position: BufferAttribute | InterleavedBufferAttribute;
  matrix: Matrix4;
}

/** The position attributes below the object that count, with their world matrices. */
function visiblePositions(object: Object3D): Positions[] {
  const found: Positions[] = [];
  object.traverse((child) => {
    if (!child.visible) return;
    const geometry = (child as Mesh).geometry as BufferGeometry | undefined;
    const position = geometry?.getAttribute?.("position");
    if (position) found.push({ position, matrix: child.matrixWorld });
  });
  return found;
}

/**
 * Writes one world coordinate (0 x, 1 y, 2 z) of every vertex into `out`, computed as
 * Vector3.applyMatrix4 computes it, leaving out NaN; answers how many it wrote.
 */
function fillAxis(sources: Positions[], axis: number, out: Float64Array): number {
  let written = 0;
  for (const { position, matrix } of sources) {
    const e = matrix.elements;
    const [ex, ey, ez, et] = [e[axis]!, e[axis + 4]!, e[axis + 8]!, e[axis + 12]!];
    const [wx, wy, wz, wt] = [e[3]!, e[7]!, e[11]!, e[15]!];
    for (let i = 0; i < position.count; i++) {
      const x = position.getX(i);
      const y = position.getY(i);
      const z = position.getZ(i);
      const w = 1 / (wx * x + wy * y + wz * z + wt);
      const value = (ex * x + ey * y + ez * z + et) * w;
      if (!Number.isNaN(value)) out[written++] = value;
    }
  }
  return written;
}

/** The element at the percentile p of n values sorted ascending, NaN sorting last. */
function percentilePair(values: Float64Array, finite: number, n: number): [number, number] {
  const at = (p: number) => Math.min(n - 1, Math.max(0, Math.floor((n - 1) * p)));
  const [low, high] = [at(lowPercentile), at(highPercentile)];
  const highValue = high < finite ? selectNth(values, high, finite) : Number.NaN;
  const lowValue = low < finite ? selectNth(values, low, Math.min(high, finite)) : Number.NaN;
  return [lowValue, highValue];
}

/**
 * The box of the central 95 % of vertices on each axis, so stray particles, ground plates and
 * long props do not decide a figure's size. Null for fewer than 16 vertices or a non-finite box.
 * The percentiles are those of the sorted coordinates, found by selection, one axis at a time
 * in one reused array: a large figure has millions of vertices.
 */
export function robustBoundingBox(object: Object3D): Box3 | null {
  object.updateWorldMatrix(true, true);
  const sources = visiblePositions(object);
  const n = sources.reduce((sum, { position }) => sum + position.count, 0);
  if (n < minimumVertices) return null;
  const values = new Float64Array(n);
  const low = new Vector3();
  const high = new Vector3();
  for (let axis = 0; axis < 3; axis++) {
    const [lowValue, highValue] = percentilePair(values, fillAxis(sources, axis, values), n);
    low.setComponent(axis, lowValue);
    high.setComponent(axis, highValue);
  }
  const numbers = [...low.toArray(), ...high.toArray()];
  if (!numbers.every(Number.isFinite)) return null;
  return new Box3(low, high);
}

export function boxMaxSide(box: Box3): number {
  const size = box.getSize(new Vector3());
  return Math.max(size.x, size.y, size.z);
}
