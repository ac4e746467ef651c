// The two places the settings object is kept: local storage (shared by both windows) and the
// settings file. Neither write nor read ever throws towards the caller.
import { invoke } from "../commands";

export const settingsStorageKey = "kestu_pet_settings";

function storage(): Storage | undefined {
  try {
    return globalThis.localStorage ?? undefined;
  } catch {
    return undefined; // storage access refused
  }
}

/**
 * Writes local storage first, then the settings file; answers whether the file was written. A
 * failure is not shown to the user: the next change tries again.
 */
export async function persistSettings(settings: unknown): Promise<boolean> {
  try {
    storage()?.setItem(settingsStorageKey, JSON.stringify(settings));
  } catch {
    // full or unavailable storage
  }
  try {
    await invoke("save_app_settings", { settings });
    return true;
  } catch {
    return false;
  }
}

/** The settings file's object; null when there is none or it cannot be read. */
export async function readSettingsFile(): Promise<unknown> {
  try {
    return (await invoke<unknown>("load_app_settings", {})) ?? null;
  } catch {
    return null;
  }
}

/** The settings file's object, else the local-storage copy, else null. */
export async function readPersistedSettings(): Promise<unknown> {
  return (await readSettingsFile()) || readLocalSettingsCopy();
}

/** The local-storage copy alone, else null: every save writes it just before the file. */
export function readLocalSettingsCopy(): unknown {
  try {
    const text = storage()?.getItem(settingsStorageKey);
    return text == null ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}
