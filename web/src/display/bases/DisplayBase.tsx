import { ClassicRoundStand } from "./ClassicRoundStand";
import { RarityDecorations } from "./RarityDecorations";
import { ProceduralBase } from "./ProceduralBase";
import { rarityStyle } from "./baseStyles";

export interface DisplayBaseProps {
  rarity: string;
  scale: number;
  baseId?: string;
  baseRadius?: unknown;
}

/** The stand under a figure; its top surface is where the figure's feet stand. */
export function DisplayBase({
  rarity,
  scale,
  baseId = "classic-round",
  baseRadius,
}: DisplayBaseProps) {
  if (baseId === "none") return null;
  if (baseId === "classic-round") {
    const style = rarityStyle(rarity);
    return (
      <group>
        <ClassicRoundStand style={style} scale={scale} baseRadius={baseRadius} />
        <RarityDecorations style={style} scale={scale} baseRadius={baseRadius} rarity={rarity} />
      </group>
    );
  }
  return <ProceduralBase baseId={baseId} scale={scale} baseRadius={baseRadius} />;
}
