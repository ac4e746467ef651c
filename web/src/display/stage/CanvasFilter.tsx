import { useLayoutEffect } from "react";
import { useThree } from "@react-three/fiber";
import { usePetStore } from "@/state/store";

/**
 * Puts the display's colour filter on the canvas once it has its WebGL context, before its first
 * frame. Painted over a canvas that has no context yet (as a style of the canvas's container
 * would be), the filter costs the web process a fifth of a second of software-GL shader building
 * before the first figure, for a picture nobody sees.
 */
export function CanvasFilter() {
  const canvas = useThree((state) => state.gl.domElement);
  const brightness = usePetStore((s) => s.displayBrightness);
  const saturation = usePetStore((s) => s.displaySaturation);
  const contrast = usePetStore((s) => s.displayContrast);
  useLayoutEffect(() => {
    canvas.style.filter = `brightness(${brightness}) saturate(${saturation}) contrast(${contrast})`;
  }, [canvas, brightness, saturation, contrast]);
  return null;
}
