import { useRef } from "react";
import { useFrame } from "@react-three/fiber";
import type { Group, Mesh } from "three";

/** A spinning ring with a pulsing dot, shown while figures or bases load. */
export function LoadingIndicator() {
  const ring = useRef<Group>(null);
  const dot = useRef<Mesh>(null);
  useFrame(({ clock }, delta) => {
    const t = clock.getElapsedTime();
    if (ring.current) {
      ring.current.rotation.y += 1.8 * delta;
      ring.current.rotation.x = 0.25 * Math.sin(0.6 * t);
    }
    dot.current?.scale.setScalar(0.7 + 0.3 * Math.sin(2.5 * t));
  });
  return (
    <group position={[0, 0.1, 0]}>
      <group ref={ring}>
        <mesh>
          <torusGeometry args={[0.32, 0.025, 16, 48]} />
          <meshStandardMaterial
            color="#A8E6CF"
            emissive="#7BC8A8"
            emissiveIntensity={0.6}
            transparent
            opacity={0.9}
          />
        </mesh>
      </group>
      <mesh ref={dot}>
        <sphereGeometry args={[0.06, 16, 16]} />
        <meshStandardMaterial color="#7BC8A8" emissive="#7BC8A8" emissiveIntensity={0.9} />
      </mesh>
    </group>
  );
}
