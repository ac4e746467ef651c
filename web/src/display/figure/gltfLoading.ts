import { useGLTF } from "@react-three/drei";
import { spaceOutGlbJsonPadding } from "./glbJsonPadding";

// Draco decoding uses three's own decoder files, served from the app's embedded assets.
export const dracoDecoderPath = "/draco/";

type GltfLoader = Parameters<NonNullable<Parameters<typeof useGLTF>[3]>>[0];
const paddingMended = new WeakSet<GltfLoader>();

// Every file of both windows passes here before the loader parses it. The loader is one shared
// instance, so its parse is wrapped once.
function mendJsonPadding(loader: GltfLoader): void {
  if (paddingMended.has(loader)) return;
  paddingMended.add(loader);
  const parse = loader.parse.bind(loader);
  loader.parse = (data, ...rest) => {
    if (data instanceof ArrayBuffer) spaceOutGlbJsonPadding(data);
    parse(data, ...rest);
  };
}

// Addresses whose load failed: the loader keeps a failure cached, so a retry must drop it first.
const failedAddresses = new Set<string>();
// Addresses loaded ahead of their figure that no figure has used yet.
const unclaimedAddresses = new Set<string>();
let markFirstRequest = () => {};
const firstRequest = new Promise<void>((resolve) => (markFirstRequest = resolve));

export function useFigureGltf(url: string) {
  markFirstRequest();
  unclaimedAddresses.delete(url);
  try {
    return useGLTF(url, dracoDecoderPath, true, mendJsonPadding);
  } catch (thrown) {
    if (!(thrown instanceof Promise)) failedAddresses.add(url);
    throw thrown;
  }
}

/** Starts loading a file into the loader's cache, where `useFigureGltf` will find it. */
export function prefetchGltf(url: string): void {
  unclaimedAddresses.add(url);
  useGLTF.preload(url, dracoDecoderPath, true, mendJsonPadding);
}

/** Drops a loaded (or failed) file so the next render loads it anew. */
export function forgetGltf(url: string): void {
  useGLTF.clear(url);
  failedAddresses.delete(url);
  unclaimedAddresses.delete(url);
}

/** Forgets every failed load, so that a retry really fetches the files again. */
export function forgetFailedGltfs(): void {
  for (const url of [...failedAddresses]) forgetGltf(url);
}

/** Settles once this page has first asked for a file to show. */
export function whenFirstGltfRequested(): Promise<void> {
  return firstRequest;
}

/** Drops the files loaded ahead that no figure has used. */
export function dropUnclaimedGltfs(): void {
  for (const url of [...unclaimedAddresses]) forgetGltf(url);
}
