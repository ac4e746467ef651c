import { useLayoutEffect, useRef } from "react";
import { useFrame } from "@react-three/fiber";
import type { Group, Mesh, MeshBasicMaterial } from "three";
import type { EffectiveMode } from "../stage/camera";
import { ParticleField } from "./ParticleField";
import { DisplayGlow } from "./DisplayGlow";
import { effectFields, intensityPreset, modeColors, resolveEffectMode } from "./effectPresets";

export interface DisplayEffectsProps {
  mode: string;
  intensity: string;
  effectiveMode: EffectiveMode;
  currentPetId: string | null | undefined;
  showcasePetIds: readonly string[];
}

/** The effect layer around the figure or showcase. */
export function DisplayEffects({
  mode,
  intensity,
  effectiveMode,
  currentPetId,
  showcasePetIds,
}: DisplayEffectsProps) {
  const resolved = resolveEffectMode(mode, effectiveMode, currentPetId, showcasePetIds);
  const p = intensityPreset(intensity);
  const single = effectiveMode === "single";
  const baseHeight = single ? 0.1 : 0.08;
  const group = useRef<Group>(null);
  const ring = useRef<Mesh>(null);
  const ringMaterial = useRef<MeshBasicMaterial>(null);
  const isRing = resolved === "soft-halo" || resolved === "moon-trail";

  // The group's turn and bob belong to the mode that made them: a new mode, or the other view,
  // starts from an unturned group at its base height.
  useLayoutEffect(() => {
    const g = group.current;
    if (!g) return;
    g.rotation.set(0, 0, 0);
    g.position.set(0, baseHeight, 0);
  }, [resolved, baseHeight]);

  useFrame(({ clock }) => {
    const g = group.current;
    if (!g) return;
    const t = clock.getElapsedTime();
    if (resolved === "stardust") g.rotation.y += 0.008 * p.speed;
    else if (resolved === "floating-motes") g.rotation.y += 0.006 * p.speed;
    else if (isRing) {
      g.rotation.y = (resolved === "moon-trail" ? 0.42 : 0.16) * t;
      g.position.y = baseHeight + 0.035 * Math.sin(0.95 * t);
      if (ring.current) ring.current.rotation.z = 0.18 * t;
      if (ringMaterial.current)
        ringMaterial.current.opacity = p.opacity * (0.72 + 0.16 * Math.sin(1.2 * t));
    }
  });

  const field = effectFields(resolved, effectiveMode, p);
  return (
    <group ref={group} position={[0, baseHeight, 0]}>
      {resolved === "display-glow" ? (
        <DisplayGlow effectiveMode={effectiveMode} intensity={intensity} />
      ) : (
        <ParticleField mode={resolved} effectiveMode={effectiveMode} {...field} />
      )}
      {isRing && (
        <mesh ref={ring} position={[0, single ? -0.1 : -0.42, 0]} rotation={[Math.PI / 2, 0, 0]}>
          <torusGeometry
            args={[
              (single ? 0.42 : 1.32) * p.scale,
              resolved === "moon-trail" ? 0.018 : 0.03,
              12,
              96,
            ]}
          />
          <meshBasicMaterial
            ref={ringMaterial}
            color={modeColors[resolved]}
            transparent
            opacity={p.opacity}
            depthWrite={false}
          />
        </mesh>
      )}
    </group>
  );
}
