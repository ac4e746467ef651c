// The control panel's tabs and which navigation button stands for each.

export type PanelTab = "home" | "collection" | "customFigures" | "settings" | "tutorials" | "about";

/** The tabs that have a button in the navigation bar, in their order. */
export type NavTab = "home" | "collection" | "customFigures" | "settings";
export const navTabs: readonly NavTab[] = ["home", "collection", "customFigures", "settings"];

/** The tutorials belong to the custom figures tab and the about page to the settings tab. */
export function highlightedTab(tab: PanelTab): PanelTab {
  if (tab === "tutorials") return "customFigures";
  if (tab === "about") return "settings";
  return tab;
}
