// The theme packs the settings page lists: the built-in starter pack, then those installed on disk.
import { invoke } from "@/state/commands";

/** One installed pack as the host lists it (snake_case keys, absent texts as null). */
export interface InstalledThemePack {
  id: string;
  name: string;
  version: string;
  description: string | null;
  author: string | null;
  pack_type: string | null;
  path: string;
}

export const builtinStarterPack: InstalledThemePack = {
  id: "starter-pack",
  name: "Starter Pack",
  version: "1.0.0",
  description: "免费本体内置的基础手办、底座、背景和主题，可离线用于桌面展示。",
  author: "KESTU Team",
  pack_type: "base",
  path: "bundled:/theme-packs/starter-pack",
};

/** The folder packs are installed into, or null when the host cannot say. */
export async function loadThemePacksDir(): Promise<string | null> {
  try {
    return await invoke<string>("get_theme_packs_dir", {});
  } catch {
    return null;
  }
}

/** The starter pack first, then the installed ones in the host's order; the starter pack alone on error. */
export async function loadThemePackList(): Promise<InstalledThemePack[]> {
  try {
    const installed = await invoke<InstalledThemePack[]>("list_installed_theme_packs", {});
    return [builtinStarterPack, ...(Array.isArray(installed) ? installed : [])];
  } catch {
    return [builtinStarterPack];
  }
}
