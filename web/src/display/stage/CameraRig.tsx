import { useLayoutEffect } from "react";
import { useThree } from "@react-three/fiber";
import { OrthographicCamera } from "three";
import { cameraPosition, cameraTarget, showcaseZoom, type EffectiveMode } from "./camera";

export interface CameraRigProps {
  polar: number;
  distance: number;
  mode: EffectiveMode;
}

/** Places the camera on its arc around the target; the showcase's orthographic zoom is fixed. */
export function CameraRig({ polar, distance, mode }: CameraRigProps) {
  const camera = useThree((state) => state.camera);
  useLayoutEffect(() => {
    camera.position.set(...cameraPosition(polar, distance));
    camera.lookAt(...cameraTarget);
    if (mode === "showcase" && camera instanceof OrthographicCamera) camera.zoom = showcaseZoom;
    camera.updateProjectionMatrix();
  }, [camera, polar, distance, mode]);
  return null;
}
