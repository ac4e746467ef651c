import { CanvasTexture } from "three";

const side = 64;

/** A soft round sprite for the particles; null when the canvas has no 2D context. */
export function createParticleSprite(): CanvasTexture | null {
  if (typeof document === "undefined") return null;
  const canvas = document.createElement("canvas");
  canvas.width = side;
  canvas.height = side;
  const context = canvas.getContext("2d");
  if (!context) return null;
  const gradient = context.createRadialGradient(32, 32, 0, 32, 32, 30);
  gradient.addColorStop(0, "rgba(255,255,255,1)");
  gradient.addColorStop(0.45, "rgba(255,255,255,0.95)");
  gradient.addColorStop(0.78, "rgba(255,255,255,0.45)");
  gradient.addColorStop(1, "rgba(255,255,255,0)");
  context.fillStyle = gradient;
  context.fillRect(0, 0, side, side);
  const texture = new CanvasTexture(canvas);
  const levels = halvedLevels(canvas);
  // Without the levels (no 2D context for them), GL generates them as usual.
  if (levels) texture.mipmaps = levels;
  return texture;
}

/**
 * The sprite's mipmap chain, each level the one above halved by the 2D canvas, down to 1 x 1.
 * Software GL spends a long while on the first chain it generates itself, time the display
 * window would otherwise wait for its first frame; these levels are only uploaded.
 */
function halvedLevels(base: HTMLCanvasElement): HTMLCanvasElement[] | null {
  const levels = [base];
  for (let above = base, size = base.width / 2; size >= 1; size /= 2) {
    const level = document.createElement("canvas");
    level.width = size;
    level.height = size;
    const context = level.getContext("2d");
    if (!context) return null;
    context.imageSmoothingQuality = "high";
    context.drawImage(above, 0, 0, size, size);
    levels.push(level);
    above = level;
  }
  return levels;
}
