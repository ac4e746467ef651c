import { useEffect, useLayoutEffect, useMemo, useRef } from "react";
import { useFrame, useThree } from "@react-three/fiber";
import { AdditiveBlending, OrthographicCamera, type Points } from "three";
import type { EffectiveMode } from "../stage/camera";
import { boundedTimeStep } from "../stage/autoRotation";
import { particlePositions, selfRotation, type EffectMode } from "./effectPresets";
import { createParticleSprite } from "./particleSprite";

export interface ParticleFieldProps {
  mode: EffectMode;
  effectiveMode: EffectiveMode;
  count: number;
  size: number;
  color: string;
  opacity: number;
}

/** A slowly turning cloud of soft additive particles, laid out the same way every time. */
export function ParticleField({
  mode,
  effectiveMode,
  count,
  size,
  color,
  opacity,
}: ParticleFieldProps) {
  const positions = useMemo(
    () => particlePositions(mode, effectiveMode, count),
    [mode, effectiveMode, count],
  );
  const sprite = useMemo(() => createParticleSprite(), []);
  useEffect(() => () => sprite?.dispose(), [sprite]);
  // Software GL spends a long while on its first mipmap chain; upload the sprite as soon as the
  // field is built, not inside the first frame that draws it.
  const gl = useThree((state) => state.gl);
  useLayoutEffect(() => {
    if (sprite) gl.initTexture(sprite);
  }, [gl, sprite]);
  const points = useRef<Points>(null);
  // Under the showcase's orthographic camera points do not attenuate with distance and a size
  // in scene units would be a fraction of a pixel: give them the on-screen size they have in
  // the single view (about half the zoom in pixels per unit).
  const camera = useThree((state) => state.camera);
  const orthographic = camera instanceof OrthographicCamera;
  const pointSize = orthographic ? (size * camera.zoom) / 2 : size;
  useFrame((_, delta) => {
    if (points.current) points.current.rotation.y += selfRotation[mode] * boundedTimeStep(delta);
  });
  return (
    <points ref={points}>
      <bufferGeometry key={positions.length + mode + effectiveMode}>
        <bufferAttribute attach="attributes-position" args={[positions, 3]} />
      </bufferGeometry>
      <pointsMaterial
        map={sprite}
        color={color}
        size={pointSize}
        sizeAttenuation={!orthographic}
        transparent
        opacity={opacity}
        alphaTest={0.02}
        depthWrite={false}
        blending={AdditiveBlending}
      />
    </points>
  );
}
