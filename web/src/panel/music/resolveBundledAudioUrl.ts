// Where a shipped track is played from: inside the shell the host names the installed file, which
// the page reads through the asset scheme; in a plain browser the track's own address.
import { convertFileSrc, hasShellBridge } from "@/shell";
import { invoke } from "@/state/commands";

// Addresses stay valid for the page's life; failures are not kept, so a later call asks again.
const resolvedUrls = new Map<string, string>();

export async function resolveBundledAudioUrl(trackId: string, src: string): Promise<string> {
  if (!hasShellBridge()) return src;
  const cached = resolvedUrls.get(trackId);
  if (cached !== undefined) return cached;
  const path = await invoke<string | null>("get_bundled_audio_path", { trackId });
  if (path === null) throw new Error(`Bundled background music is missing: ${trackId}`);
  const url = convertFileSrc(path);
  resolvedUrls.set(trackId, url);
  return url;
}

/** Forgets every resolved address (tests start from an empty cache). */
export function clearBundledAudioUrls(): void {
  resolvedUrls.clear();
}
