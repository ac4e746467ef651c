// Whether this window's saved settings have been read at boot. Whatever must not act on the
// store's defaults (music saved as off must never sound) waits for it.
let markLoaded: () => void = () => {};
const loaded = new Promise<void>((resolve) => {
  markLoaded = resolve;
});

/** Resolves once the boot's settings load has settled, whether it loaded, found none or failed. */
export function whenSettingsLoaded(): Promise<void> {
  return loaded;
}

/** Called once by the boot when its settings load has settled. */
export function markSettingsLoaded(): void {
  markLoaded();
}
