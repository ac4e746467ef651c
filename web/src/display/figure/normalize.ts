import { Box3, Vector3, type Object3D } from "three";
import { boxMaxSide, robustBoundingBox } from "./robustBoundingBox";
import { normalizedFigureSize, robustBoxMaxRatio } from "./placement";

/**
 * Scales a figure to the nominal size times its display scale and stands it on the origin:
 * footprint centred in x and z, lowest (robust) point at y = 0. A degenerate box leaves the
 * object as loaded.
 */
export function normalizeFigure(object: Object3D, displayScale: number): void {
  const fullBox = new Box3().setFromObject(object);
  const fullSize = fullBox.isEmpty() ? 0 : boxMaxSide(fullBox);
  const robust = robustBoundingBox(object);
  const robustSize = robust ? boxMaxSide(robust) : 0;
  const useRobust = robustSize > 0 && fullSize > 0 && robustSize < robustBoxMaxRatio * fullSize;
  const reference = useRobust ? robustSize : fullSize;
  if (!(reference > 0) || !Number.isFinite(reference)) return;

  const factor = (normalizedFigureSize / reference) * displayScale;
  const origin = new Vector3().setFromMatrixPosition(object.matrixWorld);
  object.scale.multiplyScalar(factor);
  object.updateWorldMatrix(true, true);
  // Scaling the object by a factor moves each of its vertices away from its origin by that
  // factor, and with them every percentile of their coordinates: the robust box is taken anew
  // without walking every vertex again.
  const box = robust && useRobust ? scaledAbout(robust, origin, factor) : null;
  const placed = box ?? new Box3().setFromObject(object);
  const centreX = (placed.min.x + placed.max.x) / 2;
  const centreZ = (placed.min.z + placed.max.z) / 2;
  object.position.x -= centreX;
  object.position.z -= centreZ;
  object.position.y -= placed.min.y;
}

/** The box scaled by a positive factor about a point; null when that is no longer finite. */
function scaledAbout(box: Box3, origin: Vector3, factor: number): Box3 | null {
  const scaled = new Box3(
    box.min.clone().sub(origin).multiplyScalar(factor).add(origin),
    box.max.clone().sub(origin).multiplyScalar(factor).add(origin),
  );
  const corners = [...scaled.min.toArray(), ...scaled.max.toArray()];
  return corners.every(Number.isFinite) ? scaled : null;
}
