// Model files that several drawn objects load at once: every figure of a showcase can stand on the
// same downloaded stand. Each object's copy has materials of its own but shares the file's geometries
// and textures, so the loaded file (its loader cache entry) and those resources go only once the last
// object that uses the file has gone. The release waits a moment, as the materials' disposal does, so
// that an object that is only remounted keeps the file.
import type { Object3D } from "three";
import { forgetGltf } from "./gltfLoading";
import { disposeSceneResources } from "./materialDisposal";

const releaseDelayMs = 1000;

interface Use {
  count: number;
  /** The loaded scenes the users copied: one, unless the file was loaded anew meanwhile. */
  scenes: Set<Object3D>;
  timer: ReturnType<typeof setTimeout> | null;
}

const uses = new Map<string, Use>();

/** Counts one more object that draws a copy of the file's scene. */
export function retainGltf(url: string, scene: Object3D): void {
  const use = uses.get(url) ?? { count: 0, scenes: new Set<Object3D>(), timer: null };
  uses.set(url, use);
  if (use.timer !== null) clearTimeout(use.timer);
  use.timer = null;
  use.scenes.add(scene);
  use.count++;
}

/** One object fewer; after the last one the file is forgotten and its resources disposed. */
export function releaseGltf(url: string): void {
  const use = uses.get(url);
  if (!use || use.count === 0) return;
  use.count--;
  if (use.count > 0) return;
  use.timer = setTimeout(() => {
    uses.delete(url);
    forgetGltf(url);
    for (const scene of use.scenes) disposeSceneResources(scene);
  }, releaseDelayMs);
}
