import { memo, Suspense, useEffect, useMemo } from "react";
import { Canvas } from "@react-three/fiber";
import { ContactShadows, OrbitControls } from "@react-three/drei";
import { convertFileSrc } from "@/shell";
import type { DisplayConfig } from "@/state/customFigureRecord";
import { forgetGltf } from "@/display/figure/gltfLoading";
import { PreviewErrorBoundary } from "./PreviewErrorBoundary";
import { PreviewModel } from "./PreviewModel";
import { previewFigureSize } from "./previewPlacement";
import { capturePng } from "./capturePng";
import type { CaptureThumbnail } from "./useImportWizard";

export interface ModelPreviewCanvasProps {
  /** Absolute path of the staged model. */
  modelPath: string;
  displayConfig: DisplayConfig;
  onPreviewReady: () => void;
  onPreviewError: (message: string) => void;
  onCaptureReady: (capture: CaptureThumbnail) => void;
}

// The camera looks level at the middle of a model of the preview size standing on the ground.
const orbitTarget: [number, number, number] = [0, previewFigureSize / 2, 0];

/**
 * A small turntable view of the staged model, which can also hand over its picture as PNG.
 *
 * It draws only when something changed: the model or its configuration (a new object in the
 * scene), the user turning it (the controls' change events, which go on while the turn eases
 * out), a resize, or a capture. A preview drawing every display frame keeps a software renderer
 * busy enough to starve the form's typing beside it. Memoised so that typing in the form, which
 * re-renders the wizard, leaves the canvas alone.
 */
export const ModelPreviewCanvas = memo(function ModelPreviewCanvas(props: ModelPreviewCanvasProps) {
  const { modelPath, onCaptureReady } = props;
  const url = useMemo(() => convertFileSrc(modelPath), [modelPath]);
  // A large staged model must not stay in the loader's memory once it is no longer previewed.
  useEffect(() => () => forgetGltf(url), [url]);

  return (
    <Canvas
      camera={{ position: [0, 1.3, 4.2], fov: 34 }}
      dpr={[1, 1.5]}
      gl={{ alpha: true, antialias: true, preserveDrawingBuffer: true }}
      frameloop="demand"
      onCreated={({ gl, invalidate }) =>
        onCaptureReady(() => {
          // The picture read back is one drawn for the capture, not whatever was drawn last.
          invalidate();
          return capturePng(gl.domElement);
        })
      }
    >
      <ambientLight intensity={2.1} />
      <directionalLight position={[3, 5, 4]} intensity={2.8} />
      <directionalLight position={[-3, 2, -2]} intensity={1.3} />
      <PreviewErrorBoundary onError={props.onPreviewError}>
        <Suspense fallback={null}>
          <PreviewModel
            url={url}
            displayConfig={props.displayConfig}
            onReady={props.onPreviewReady}
          />
          <ContactShadows opacity={0.22} blur={2.5} scale={5} />
        </Suspense>
      </PreviewErrorBoundary>
      <OrbitControls
        makeDefault
        target={orbitTarget}
        enablePan={false}
        minPolarAngle={Math.PI / 2}
        maxPolarAngle={Math.PI / 2}
        minDistance={2.5}
        maxDistance={7}
      />
    </Canvas>
  );
});
