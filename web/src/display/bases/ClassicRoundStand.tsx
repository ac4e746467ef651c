import { useMemo } from "react";
import { Color } from "three";
import { baseTopY } from "../figure/placement";
import { classicRoundDimensions, type RarityStyle } from "./baseStyles";

export interface StandProps {
  style: RarityStyle;
  scale: number;
  baseRadius: unknown;
}

/** A round (or hexagonal/octagonal) stand in the rarity's colour, its top at baseTopY. */
export function ClassicRoundStand({ style, scale, baseRadius }: StandProps) {
  const d = classicRoundDimensions(scale, baseRadius);
  const color = useMemo(
    () => new Color(style.color).lerp(new Color("#fffaf0"), 0.45),
    [style.color],
  );
  const discHeight = 0.35 * d.height * 0.12;
  return (
    <group>
      <mesh position={[0, baseTopY - d.height / 2, 0]}>
        <cylinderGeometry args={[d.topRadius, d.bottomRadius, d.height, style.segments]} />
        <meshLambertMaterial color={color} />
      </mesh>
      <mesh position={[0, baseTopY + 0.002, 0]}>
        <cylinderGeometry args={[0.92 * d.topRadius, 0.92 * d.topRadius, discHeight, 64]} />
        <meshLambertMaterial color="#f4f1ea" transparent opacity={0.16} />
      </mesh>
    </group>
  );
}
