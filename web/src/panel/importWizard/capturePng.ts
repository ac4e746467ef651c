import { waitAnimationFrames } from "./waitAnimationFrames";

/** The canvas's picture as PNG bytes, taken once two more frames have been drawn. */
export async function capturePng(canvas: HTMLCanvasElement): Promise<Uint8Array> {
  await waitAnimationFrames(2);
  const blob = await new Promise<Blob | null>((resolve) => canvas.toBlob(resolve, "image/png"));
  if (blob === null) throw new Error("Could not capture preview thumbnail");
  return new Uint8Array(await blob.arrayBuffer());
}
