// What the audio element plays for a track's address. Inside the shell the web view's media stack
// cannot play the asset scheme directly (it refuses the source), so the track is fetched through
// its asset address and played from a blob: address, which its holder releases when done.
import { hasShellBridge } from "@/shell";

export interface TrackSource {
  /** The address to give the audio element. */
  src: string;
  /** Lets go of what `src` holds; called once, when the element no longer plays it. */
  release: () => void;
}

export interface TrackSourceDeps {
  inShell: () => boolean;
  fetch: (url: string) => Promise<Response>;
  createObjectURL: (blob: Blob) => string;
  revokeObjectURL: (url: string) => void;
}

const defaultDeps: TrackSourceDeps = {
  inShell: hasShellBridge,
  fetch: (url) => fetch(url),
  createObjectURL: (blob) => URL.createObjectURL(blob),
  revokeObjectURL: (url) => URL.revokeObjectURL(url),
};

export async function loadTrackSource(
  url: string,
  deps: TrackSourceDeps = defaultDeps,
): Promise<TrackSource> {
  if (!deps.inShell()) return { src: url, release: () => {} };
  const response = await deps.fetch(url);
  if (!response.ok) throw new Error(`Background music track could not be read: ${response.status}`);
  const blob = await response.blob();
  const src = deps.createObjectURL(blob);
  let released = false;
  return {
    src,
    release: () => {
      if (released) return;
      released = true;
      deps.revokeObjectURL(src);
    },
  };
}
