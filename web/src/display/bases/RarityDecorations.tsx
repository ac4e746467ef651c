import { useRef } from "react";
import { useFrame } from "@react-three/fiber";
import { Sparkles } from "@react-three/drei";
import type { Mesh, MeshStandardMaterial } from "three";
import { baseTopY } from "../figure/placement";
import { baseUnits } from "./baseStyles";
import type { StandProps } from "./ClassicRoundStand";

/** The glow ring, sparkles and halo of the rarer stands. */
export function RarityDecorations({
  style,
  scale,
  baseRadius,
  rarity,
}: StandProps & { rarity: string }) {
  const { u, rm } = baseUnits(scale, baseRadius);
  const ringMaterial = useRef<MeshStandardMaterial>(null);
  const halo = useRef<Mesh>(null);
  const cycling = rarity === "UR";

  useFrame(({ clock }) => {
    const t = clock.getElapsedTime();
    if (cycling && ringMaterial.current)
      ringMaterial.current.emissive.setHSL((0.1 * t) % 1, 0.8, 0.3);
    if (halo.current) {
      halo.current.rotation.x = Math.PI / 2 + 0.1 * Math.sin(0.5 * t);
      halo.current.rotation.z = 0.2 * t;
    }
  });

  if (!style.glowColor) return null;
  return (
    <group>
      <mesh position={[0, baseTopY + 0.01, 0]} rotation={[Math.PI / 2, 0, 0]}>
        <torusGeometry args={[0.5 * u * rm, Math.max(0.012 * u, 0.006), 8, 48]} />
        <meshStandardMaterial
          ref={ringMaterial}
          color={style.glowColor}
          emissive={style.glowColor}
          emissiveIntensity={0.8}
          transparent
          opacity={0.6}
        />
      </mesh>
      {style.sparkles && (
        <Sparkles
          count={18}
          scale={0.9 * u}
          speed={0.3}
          size={2}
          color={style.glowColor}
          position={[0, baseTopY + 0.2 * u, 0]}
        />
      )}
      {style.halo && (
        <mesh ref={halo} position={[0, baseTopY + 0.03, 0]}>
          <torusGeometry args={[0.56 * u * rm, Math.max(0.014 * u, 0.008), 16, 64]} />
          <meshStandardMaterial
            color="#cc66ff"
            emissive="#cc66ff"
            emissiveIntensity={1}
            transparent
            opacity={0.4}
          />
        </mesh>
      )}
    </group>
  );
}
