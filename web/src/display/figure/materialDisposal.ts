import type { Material, Mesh, Object3D } from "three";

const disposalDelayMs = 1000;
const pending = new WeakMap<Object3D, ReturnType<typeof setTimeout>>();

export interface DisposalOptions {
  /** Dispose the materials only: the geometries and textures belong to a file that others still draw. */
  materialsOnly?: boolean;
}

/** Disposes the materials, geometries and textures below a scene that is no longer shown. */
export function disposeSceneResources(scene: Object3D, options: DisposalOptions = {}): void {
  scene.traverse((child) => {
    const mesh = child as Mesh;
    if (!mesh.isMesh) return;
    const materials: Material[] = Array.isArray(mesh.material) ? mesh.material : [mesh.material];
    for (const material of materials) {
      if (!options.materialsOnly) {
        for (const value of Object.values(material)) {
          if (value && typeof value === "object" && "isTexture" in value) {
            (value as { dispose(): void }).dispose();
          }
        }
      }
      material.dispose();
    }
    if (!options.materialsOnly) mesh.geometry?.dispose();
  });
}

/**
 * Disposes a scene 1000 ms after it stops being shown, unless it is shown again meanwhile
 * (a remount keeps its materials). At most one timer is pending per scene.
 */
export function scheduleMaterialDisposal(scene: Object3D, options: DisposalOptions = {}): void {
  if (typeof window === "undefined") {
    disposeSceneResources(scene, options);
    return;
  }
  cancelMaterialDisposal(scene);
  pending.set(
    scene,
    setTimeout(() => {
      pending.delete(scene);
      disposeSceneResources(scene, options);
    }, disposalDelayMs),
  );
}

export function cancelMaterialDisposal(scene: Object3D): void {
  const timer = pending.get(scene);
  if (timer !== undefined) clearTimeout(timer);
  pending.delete(scene);
}
