import { startCustomFigureWatcher } from "@/state/customFigureWatcher";
import { markSettingsLoaded, markSettingsLoading } from "@/state/settingsLoaded";
import { hydrateSettingsAtBoot } from "@/state/settingsPersistence";

/**
 * Starts the custom-figure list and, once that start has settled either way, the settings load.
 * The settings loader looks figures up in the registry, so it must see the custom figures first.
 * Nothing waits for the returned promise; it never rejects. Once the settings load has settled,
 * `whenSettingsLoaded` resolves.
 */
export function startBootLoads(): Promise<void> {
  const settled = async (start: () => Promise<void>) => {
    try {
      await start();
    } catch {
      // Both loads report their own failures.
    }
  };
  markSettingsLoading();
  return settled(startCustomFigureWatcher)
    .then(() => settled(hydrateSettingsAtBoot))
    .then(markSettingsLoaded);
}
