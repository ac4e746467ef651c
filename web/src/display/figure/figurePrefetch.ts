// The display window's figure, loaded while the page still boots. The boot reads the settings
// only after the custom-figure list has settled, and the stage mounts later still; this takes
// the figure from the settings' local-storage copy (written with every save, read without a
// call to the host; the settings file when there is none), locates its model and loads the file
// into the glTF loader's cache, where the stage then finds it. It changes no state and shows
// nothing: a guess that the settings load overrides costs only the load, and whatever the stage
// has not taken a few seconds after it first asked for a figure (and the boot's loads have
// settled) is dropped. The stage may mount long after the boot's loads on a busy machine; a load
// dropped before it asks would be fetched a second time beside the first.
import {
  findLostCustomFigureId,
  readLocalSettingsCopy,
  readSettingsFile,
  sanitizeSettings,
} from "@/state/settingsPersistence";
import { usePetStore } from "@/state/store";
import { effectiveDisplayMode } from "../stage/camera";
import { figureModelKind, modelLookup, type ModelLookup } from "./modelLocation";
import { dropUnclaimedGltfs, prefetchGltf, whenFirstGltfRequested } from "./gltfLoading";

const unclaimedLifetimeMs = 5000;
const addresses = new Map<string, Promise<string | null>>();

/** A prefetched answer for the lookup, once: the caller takes it over. */
export function takePrefetchedAddress(lookup: ModelLookup): Promise<string | null> | undefined {
  const found = addresses.get(lookup.key);
  addresses.delete(lookup.key);
  return found;
}

/** The lookup of the figure the single view will show once the saved settings are loaded. */
async function savedFigureLookup(): Promise<ModelLookup | null> {
  const state = usePetStore.getState();
  const saved = readLocalSettingsCopy() ?? (await readSettingsFile());
  const settings = saved === null ? state : { ...state, ...sanitizeSettings(saved, state) };
  if (effectiveDisplayMode(settings.displayMode, settings.showcasePetIds) !== "single") return null;
  // Custom figures are known to the registry only once their list has loaded.
  const customId = findLostCustomFigureId(saved);
  if (customId !== undefined) return modelLookup("custom", customId, undefined);
  const pet = settings.currentPet;
  return modelLookup(figureModelKind(pet.id, pet.sourceKind), pet.id, pet.modelPath);
}

/** Starts the prefetch; never rejects. `bootLoads` settles when the boot's own loads have. */
export async function prefetchDisplayedFigure(bootLoads: Promise<void>): Promise<void> {
  void Promise.all([bootLoads, whenFirstGltfRequested()]).then(() =>
    setTimeout(() => {
      addresses.clear();
      dropUnclaimedGltfs();
    }, unclaimedLifetimeMs),
  );
  try {
    const lookup = await savedFigureLookup();
    if (!lookup) return;
    const located = Promise.resolve(lookup.locate());
    addresses.set(lookup.key, located);
    const address = await located;
    if (address) prefetchGltf(address);
  } catch {
    // The stage locates and loads the figure itself and reports what fails.
  }
}
