// Sizing and placement of the staged model in the import preview.
import { Box3, Group, type Object3D } from "three";
import type { DisplayConfig } from "@/state/customFigureRecord";
import { boxMaxSide } from "@/display/figure/robustBoundingBox";

/** Largest side of the model in the preview before its display scale. */
export const previewFigureSize = 2.4;

function numberOr(value: unknown, fallback: number): number {
  return typeof value === "number" && Number.isFinite(value) ? value : fallback;
}

/**
 * Sizes `model` to the preview size times `display_scale`, stands it centred on the ground plane
 * shifted by the configuration's offsets, and answers a holder turned by `default_rotation_y`
 * about the model's own vertical axis.
 */
export function placePreviewModel(model: Object3D, config: DisplayConfig): Group {
  const box = new Box3().setFromObject(model);
  const side = box.isEmpty() ? 0 : boxMaxSide(box);
  if (side > 0 && Number.isFinite(side)) {
    model.scale.multiplyScalar((previewFigureSize / side) * numberOr(config.display_scale, 1));
    model.updateMatrixWorld(true);
    box.setFromObject(model);
  }
  if (!box.isEmpty()) {
    const centreX = (box.min.x + box.max.x) / 2;
    const centreZ = (box.min.z + box.max.z) / 2;
    model.position.x += -centreX + numberOr(config.horizontal_offset_x, 0);
    model.position.y += -box.min.y + numberOr(config.vertical_offset, 0);
    model.position.z += -centreZ + numberOr(config.depth_offset_z, 0);
  }
  const holder = new Group();
  holder.add(model);
  holder.rotation.y = numberOr(config.default_rotation_y, 0);
  return holder;
}
