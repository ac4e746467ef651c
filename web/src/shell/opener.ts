import { invoke } from "./invoke";

// Opens an address in the system browser; the host checks it against the opener's scope.
export async function openUrl(url: string): Promise<void> {
  await invoke("plugin:opener|open_url", { url });
}
