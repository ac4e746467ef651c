// The ten music tracks shipped with the application, in the order of the native track table. The id
// is the file name, which the host resolves under the resources' music folder.
import trackList from "@/state/musicTracks.json";

export interface BgmTrack {
  /** File name of the track; also its identifier in the settings. */
  id: string;
  title: string;
  subtitle: string;
  /** Address of the file when the page runs in a plain browser, outside the shell. */
  src: string;
}

export const bgmTracks: readonly BgmTrack[] = trackList;

/** Position (from 0) of the track with this id, or -1. */
export function findTrackIndex(trackId: string): number {
  return bgmTracks.findIndex((track) => track.id === trackId);
}

/** Any value as a track position: finite numbers truncated, anything else 0, wrapped into range. */
export function wrapTrackIndex(value: unknown): number {
  const whole = typeof value === "number" && Number.isFinite(value) ? Math.trunc(value) : 0;
  const count = bgmTracks.length;
  return ((whole % count) + count) % count;
}

/** The track position the settings name: the id when it is known, else the wrapped index. */
export function storedTrackIndex(settings: {
  backgroundMusicTrackId: string;
  backgroundMusicTrackIndex: number;
}): number {
  const byId = findTrackIndex(settings.backgroundMusicTrackId);
  return byId >= 0 ? byId : wrapTrackIndex(settings.backgroundMusicTrackIndex);
}
