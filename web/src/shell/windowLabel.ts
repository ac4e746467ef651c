// The label of the window this page runs in ("main", "pet", ...), defined by the host's init
// script before any page script runs. Throws when the host did not define it.
export function currentWindowLabel(): string {
  const label = typeof window === "undefined" ? undefined : window.__KESTU_WINDOW_LABEL__;
  if (typeof label !== "string") throw new Error("The window label is not available");
  return label;
}
