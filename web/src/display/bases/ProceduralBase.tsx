import { baseTopY } from "../figure/placement";
import { isModelBaseId, proceduralDimensions } from "./baseStyles";
import { ModelBaseLoader } from "./ModelBaseLoader";

export interface ProceduralBaseProps {
  baseId: string;
  scale: number;
  baseRadius: unknown;
}

/** The plinth, acrylic disk and wooden stage, or a downloaded model base. */
export function ProceduralBase({ baseId, scale, baseRadius }: ProceduralBaseProps) {
  if (isModelBaseId(baseId))
    return <ModelBaseLoader baseId={baseId} scale={scale} baseRadius={baseRadius} />;
  const { width, depth, thickness } = proceduralDimensions(scale, baseRadius);
  const y = baseTopY - thickness / 2;
  switch (baseId) {
    case "museum-plinth":
      return (
        <mesh position={[0, y, 0]}>
          <boxGeometry args={[width, thickness, depth]} />
          <meshStandardMaterial color="#d9d2c3" metalness={0.08} roughness={0.55} />
        </mesh>
      );
    case "acrylic-disk":
      return (
        <mesh position={[0, y, 0]} scale={[width, 1, depth]}>
          <cylinderGeometry args={[0.48, 0.5, thickness, 64]} />
          <meshPhysicalMaterial
            color="#9adbe8"
            metalness={0}
            roughness={0.12}
            transmission={0.45}
            transparent
            opacity={0.55}
          />
        </mesh>
      );
    case "wooden-stage":
      return (
        <mesh position={[0, y, 0]}>
          <boxGeometry args={[width, thickness, depth]} />
          <meshStandardMaterial color="#b9855b" metalness={0.05} roughness={0.72} />
        </mesh>
      );
    default:
      return null;
  }
}
