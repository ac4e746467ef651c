// Labels of the navigation bar's quick switches, from the store's values and the dictionary.
import { bgmTracks } from "@/panel/music/bgmTracks";
import type { Messages } from "@/state/i18n";
import type { BackgroundMusicPlayMode, DisplayEffectMode } from "@/state/store";

/** The track title (the first track's for an unknown id), " · " and the play mode. */
export function musicLabel(
  t: Messages,
  trackId: string,
  playMode: BackgroundMusicPlayMode,
): string {
  const track = bgmTracks.find((entry) => entry.id === trackId) ?? bgmTracks[0];
  return `${track?.title ?? ""} · ${t.backgroundMusic.modes[playMode]}`;
}

/** The short name of an effect mode. */
export function effectLabel(t: Messages, mode: DisplayEffectMode): string {
  return t.effects.modes[mode][0];
}
