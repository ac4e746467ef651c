import { Box3, type Object3D } from "three";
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

  object.scale.multiplyScalar((normalizedFigureSize / reference) * displayScale);
  object.updateWorldMatrix(true, true);
  const box = (useRobust ? robustBoundingBox(object) : null) ?? new Box3().setFromObject(object);
  const centreX = (box.min.x + box.max.x) / 2;
  const centreZ = (box.min.z + box.max.z) / 2;
  object.position.x -= centreX;
  object.position.z -= centreZ;
  object.position.y -= box.min.y;
}
