import { roundClamp } from "./numeric";
import type { SliceCreator } from "./slice";
import type { AudioEffectsSlice } from "./types";

export function trackIndexOrZero(index: unknown): number {
  return typeof index === "number" && Number.isInteger(index) && index >= 0 ? index : 0;
}

export const createAudioEffectsSlice: SliceCreator<AudioEffectsSlice> = (set, get) => {
  const save = (partial: Partial<AudioEffectsSlice>) => {
    set(partial);
    get()._saveSettings();
  };
  return {
    soundEnabled: false,
    backgroundMusicEnabled: true,
    backgroundMusicTrackIndex: 3,
    backgroundMusicTrackId: "track-04.mp3",
    backgroundMusicVolume: 1,
    backgroundMusicPlayMode: "repeat-one",
    displayEffectEnabled: true,
    displayEffectMode: "auto",
    displayEffectIntensity: "prominent",
    autoRotate: true,
    autoRotatePreferenceSet: false,

    toggleSound: () => save({ soundEnabled: !get().soundEnabled }),
    setBackgroundMusicEnabled: (enabled) => save({ backgroundMusicEnabled: enabled }),
    toggleBackgroundMusic: () => get().setBackgroundMusicEnabled(!get().backgroundMusicEnabled),
    setBackgroundMusicTrackIndex: (index) =>
      save({ backgroundMusicTrackIndex: trackIndexOrZero(index) }),
    setBackgroundMusicTrackId: (trackId) => save({ backgroundMusicTrackId: trackId }),
    setBackgroundMusicVolume: (volume) =>
      save({ backgroundMusicVolume: roundClamp(volume, [0, 1]) }),
    setBackgroundMusicPlayMode: (mode) => save({ backgroundMusicPlayMode: mode }),
    setDisplayEffectEnabled: (enabled) => save({ displayEffectEnabled: enabled }),
    toggleDisplayEffectEnabled: () => get().setDisplayEffectEnabled(!get().displayEffectEnabled),
    setDisplayEffectMode: (mode) => save({ displayEffectMode: mode }),
    setDisplayEffectIntensity: (intensity) => save({ displayEffectIntensity: intensity }),
    toggleAutoRotate: () => save({ autoRotate: !get().autoRotate, autoRotatePreferenceSet: true }),
  };
};
