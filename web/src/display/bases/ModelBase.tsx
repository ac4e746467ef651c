import { useEffect, useMemo } from "react";
import { Box3, Color, type Group, type Material, type Mesh } from "three";
import { clone as cloneWithSkeletons } from "three/examples/jsm/utils/SkeletonUtils.js";
import { useFigureGltf } from "../figure/gltfLoading";
import { lambertCopy } from "../figure/finishes";
import { baseTopY } from "../figure/placement";
import { cancelMaterialDisposal, scheduleMaterialDisposal } from "../figure/materialDisposal";
import { releaseGltf, retainGltf } from "../figure/sharedGltf";
import { baseUnits, type ModelBaseConfig } from "./baseStyles";

export interface ModelBaseProps {
  url: string;
  config: ModelBaseConfig;
  scale: number;
  baseRadius: unknown;
}

const baseTint = new Color("#fffaf0");

/** A downloaded stand, matte, sized by its footprint and with its top at baseTopY. */
export function ModelBase({ url, config, scale, baseRadius }: ModelBaseProps) {
  const gltf = useFigureGltf(url);
  // Every figure of a showcase may stand on this same file: it goes with the last of them.
  useEffect(() => {
    retainGltf(url, gltf.scene);
    return () => releaseGltf(url);
  }, [url, gltf.scene]);
  const { u, rm } = baseUnits(scale, baseRadius);

  const object = useMemo(() => {
    const copy = cloneWithSkeletons(gltf.scene) as Group;
    copy.traverse((child) => {
      const mesh = child as Mesh;
      if (!mesh.isMesh) return;
      const finish = (m: Material) => {
        const lambert = lambertCopy(m, "#f4f1ea");
        lambert.color.lerp(baseTint, 0.38);
        return lambert;
      };
      mesh.material = Array.isArray(mesh.material)
        ? mesh.material.map(finish)
        : finish(mesh.material);
    });
    copy.rotation.set(...config.rotation);
    copy.updateWorldMatrix(true, true);
    const box = new Box3().setFromObject(copy);
    const size = box.getSize(box.min.clone());
    const footprint = Math.max(size.x, size.z);
    const target = u * 1.02 * rm * config.displayScale;
    if (footprint > 0 && Number.isFinite(footprint)) copy.scale.multiplyScalar(target / footprint);
    copy.updateWorldMatrix(true, true);
    const placed = new Box3().setFromObject(copy);
    copy.position.x += -(placed.min.x + placed.max.x) / 2 + config.offset[0];
    copy.position.z += -(placed.min.z + placed.max.z) / 2 + config.offset[2];
    copy.position.y += baseTopY + config.offset[1] - placed.max.y;
    return copy;
  }, [gltf.scene, config, u, rm]);

  useEffect(() => {
    cancelMaterialDisposal(object);
    // The copy's geometries and textures are the file's own, shared with the other stands.
    return () => scheduleMaterialDisposal(object, { materialsOnly: true });
  }, [object]);

  return <primitive object={object} />;
}
