import { useEffect, useMemo } from "react";
import type { Group } from "three";
import { useThree } from "@react-three/fiber";
import { clone as cloneWithSkeletons } from "three/examples/jsm/utils/SkeletonUtils.js";
import type { DisplayConfig } from "@/state/customFigureRecord";
import { applyMaterialFinish } from "@/display/figure/finishes";
import { useFigureGltf } from "@/display/figure/gltfLoading";
import {
  cancelMaterialDisposal,
  scheduleMaterialDisposal,
} from "@/display/figure/materialDisposal";
import { placePreviewModel } from "./previewPlacement";

export interface PreviewModelProps {
  url: string;
  displayConfig: DisplayConfig;
  onReady: () => void;
}

/** The staged model, finished and placed; rebuilt on every change of the configuration. */
export function PreviewModel({ url, displayConfig, onReady }: PreviewModelProps) {
  const gltf = useFigureGltf(url);
  const invalidate = useThree((state) => state.invalidate);
  const object = useMemo(() => {
    // A copy keeps the loader's cached scene intact; skinned models need their skeletons re-bound.
    const copy = cloneWithSkeletons(gltf.scene) as Group;
    applyMaterialFinish(copy, displayConfig);
    return placePreviewModel(copy, displayConfig);
  }, [gltf.scene, displayConfig]);

  useEffect(() => {
    cancelMaterialDisposal(object);
    // The canvas draws on demand: a model just built (loaded, or a slider moved) is drawn now.
    invalidate();
    onReady();
    return () => scheduleMaterialDisposal(object);
  }, [object, onReady, invalidate]);

  return <primitive object={object} />;
}
