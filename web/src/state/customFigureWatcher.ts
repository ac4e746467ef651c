// Keeps this window's list of custom figures current. The list store and its refresh are
// still to come; until then the watcher has nothing to load.
export async function startCustomFigureWatcher(): Promise<void> {}
