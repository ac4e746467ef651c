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

let loading = false;

/** Called once by the boot as its settings load starts. */
export function markSettingsLoading(): void {
  loading = true;
}

/** Called once by the boot when its settings load has settled. */
export function markSettingsLoaded(): void {
  loading = false;
  markLoaded();
}

/**
 * True while the boot's settings load is under way: until then this window holds defaults, and a
 * save would write them over the settings the user has.
 */
export function settingsLoadPending(): boolean {
  return loading;
}
