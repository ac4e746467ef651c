// Loads the saved settings into this window's store. The store is still to come; until then
// there is nothing to load.
export async function hydrateSettingsAtBoot(): Promise<void> {}
