import { useRef } from "react";
import { useFrame } from "@react-three/fiber";
import { AdditiveBlending, type MeshBasicMaterial } from "three";
import type { EffectiveMode } from "../stage/camera";
import { ParticleField } from "./ParticleField";
import { effectFields, intensityPreset } from "./effectPresets";

/** Warm rising motes over a soft glowing disc. */
export function DisplayGlow({
  effectiveMode,
  intensity,
}: {
  effectiveMode: EffectiveMode;
  intensity: string;
}) {
  const p = intensityPreset(intensity);
  const field = effectFields("display-glow", effectiveMode, p);
  const single = effectiveMode === "single";
  const disc = useRef<MeshBasicMaterial>(null);
  useFrame(({ clock }) => {
    if (disc.current)
      disc.current.opacity =
        0.38 * p.opacity * (0.82 + 0.08 * Math.sin(0.7 * clock.getElapsedTime()));
  });
  return (
    <group>
      <ParticleField mode="display-glow" effectiveMode={effectiveMode} {...field} />
      <mesh
        position={[0, single ? -0.22 : -0.5, 0.02]}
        rotation={[-Math.PI / 2, 0, 0]}
        scale={single ? [0.58 * p.scale, 0.2 * p.scale, 1] : [1.62 * p.scale, 0.42 * p.scale, 1]}
      >
        <circleGeometry args={[1, 64]} />
        <meshBasicMaterial
          ref={disc}
          color="#F2B76A"
          transparent
          blending={AdditiveBlending}
          depthWrite={false}
        />
      </mesh>
    </group>
  );
}
