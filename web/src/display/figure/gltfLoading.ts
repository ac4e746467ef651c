import { useGLTF } from "@react-three/drei";

// Draco decoding uses three's own decoder files, served from the app's embedded assets.
export const dracoDecoderPath = "/draco/";

// Addresses whose load failed: the loader keeps a failure cached, so a retry must drop it first.
const failedAddresses = new Set<string>();

export function useFigureGltf(url: string) {
  try {
    return useGLTF(url, dracoDecoderPath, true);
  } catch (thrown) {
    if (!(thrown instanceof Promise)) failedAddresses.add(url);
    throw thrown;
  }
}

/** Drops a loaded (or failed) file so the next render loads it anew. */
export function forgetGltf(url: string): void {
  useGLTF.clear(url);
  failedAddresses.delete(url);
}

/** Forgets every failed load, so that a retry really fetches the files again. */
export function forgetFailedGltfs(): void {
  for (const url of [...failedAddresses]) forgetGltf(url);
}
