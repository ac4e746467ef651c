import { create, type StoreApi, type UseBoundStore } from "zustand";
import { onExitFlush } from "@/shell";
import { createAudioEffectsSlice } from "./audioEffectsSlice";
import { createBackdropThemeSlice } from "./backdropThemeSlice";
import { createCoreSlice } from "./coreSlice";
import { createMaterialToneSlice } from "./materialToneSlice";
import { createPersistenceSlice } from "./persistenceSlice";
import { createShowcaseSlice } from "./showcaseSlice";
import type { PetState, PetStoreDeps } from "./types";

export type PetStore = UseBoundStore<StoreApi<PetState>>;

/** A settings store with its defaults; each window holds one (`usePetStore`), tests make their own. */
export function createPetStore(deps: Partial<PetStoreDeps> = {}): PetStore {
  const fullDeps: PetStoreDeps = { random: Math.random, ...deps };
  const store = create<PetState>()((set, get) => ({
    ...createCoreSlice(set, get, fullDeps),
    ...createAudioEffectsSlice(set, get, fullDeps),
    ...createMaterialToneSlice(set, get, fullDeps),
    ...createShowcaseSlice(set, get, fullDeps),
    ...createBackdropThemeSlice(set, get, fullDeps),
    ...createPersistenceSlice(set, get, fullDeps),
  }));
  store.getState()._rememberStartingSettings();
  return store;
}

/** This window's settings store. */
export const usePetStore: PetStore = createPetStore();

// A change still waiting for its burst to end (the wheel's size factor) is written before the
// application ends.
onExitFlush(() => {
  const store = usePetStore.getState();
  return store._hasUnsavedChanges() ? store._saveSettingsNow() : undefined;
});
