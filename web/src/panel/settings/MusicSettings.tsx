import { useState } from "react";
import { useTranslations } from "@/state/i18n";
import { usePetStore, type BackgroundMusicPlayMode } from "@/state/store";
import { accentColor, accentTint } from "../common/accent";
import { bgmTracks, findTrackIndex, wrapTrackIndex, type BgmTrack } from "../music/bgmTracks";
import { RangeSlider } from "./RangeSlider";
import { SegmentedControl } from "./SegmentedControl";
import { SettingsCard } from "./SettingsCard";
import { ToggleSwitch } from "./ToggleSwitch";

const playModes: readonly BackgroundMusicPlayMode[] = ["repeat-one", "sequential", "shuffle"];

/** The track the store names, or the first one when the id is unknown. */
export function currentTrack(trackId: string): BgmTrack {
  const index = findTrackIndex(trackId);
  return (bgmTracks[index] ?? bgmTracks[0]) as BgmTrack;
}

/** Background music: on/off, the track list, play mode and volume. */
export function MusicSettings() {
  const t = useTranslations();
  const enabled = usePetStore((state) => state.backgroundMusicEnabled);
  const volume = usePetStore((state) => state.backgroundMusicVolume);
  const trackId = usePetStore((state) => state.backgroundMusicTrackId);
  const playMode = usePetStore((state) => state.backgroundMusicPlayMode);
  const setVolume = usePetStore((state) => state.setBackgroundMusicVolume);
  const setPlayMode = usePetStore((state) => state.setBackgroundMusicPlayMode);
  const [listOpen, setListOpen] = useState(false);
  const track = currentTrack(trackId);

  const toggleMusic = () => {
    // The store's value at the moment of the click, not the one this render saw.
    const store = usePetStore.getState();
    store.setBackgroundMusicEnabled(!store.backgroundMusicEnabled);
  };
  const chooseTrack = (id: string) => {
    const position = wrapTrackIndex(findTrackIndex(id));
    const store = usePetStore.getState();
    store.setBackgroundMusicTrackId((bgmTracks[position] as BgmTrack).id);
    store.setBackgroundMusicTrackIndex(position);
  };

  return (
    <SettingsCard className="space-y-4">
      <div className="flex items-center gap-4">
        <div className="min-w-0 flex-1">
          <h3 className="text-base font-bold text-[#25221F]">{t.backgroundMusic.title}</h3>
          <p className="mt-1 truncate text-sm text-[#7A7A7A]">
            {t.backgroundMusic.current}: {track.title}
          </p>
        </div>
        <ToggleSwitch
          active={enabled}
          onClick={toggleMusic}
          ariaLabel={enabled ? t.backgroundMusic.disable : t.backgroundMusic.enable}
        />
      </div>

      <div className="flex items-center gap-4 rounded-xl bg-[#FFFBF5] px-4 py-3">
        <div className="min-w-0 flex-1">
          <div className="text-sm font-semibold text-[#25221F]">{t.backgroundMusic.track}</div>
          <div className="truncate text-xs text-[#7A7A7A]">{track.subtitle}</div>
        </div>
        <button
          type="button"
          onClick={() => setListOpen((open) => !open)}
          className="shrink-0 rounded-lg border border-[#BFDCCD] px-3 py-1 text-xs font-semibold text-[#4F9D82] hover:border-[#7BC8A8]"
        >
          {listOpen ? t.backgroundMusic.collapseTracks : t.backgroundMusic.choose}
        </button>
      </div>

      {listOpen ? (
        <div className="space-y-1">
          {bgmTracks.map((entry, index) => {
            const isCurrent = entry.id === track.id;
            return (
              <button
                key={entry.id}
                type="button"
                aria-current={isCurrent ? "true" : undefined}
                onClick={() => chooseTrack(entry.id)}
                style={isCurrent ? { borderColor: accentColor, backgroundColor: accentTint } : {}}
                className="flex w-full items-center gap-3 rounded-xl border border-transparent px-3 py-2 text-left hover:bg-[#FFFBF5]"
              >
                <span className="min-w-0 flex-1">
                  <span className="block truncate text-sm font-semibold text-[#25221F]">
                    {entry.title}
                  </span>
                  <span className="block truncate text-xs text-[#7A7A7A]">{entry.subtitle}</span>
                </span>
                <span className="shrink-0 rounded-full bg-[#F1EAE0] px-2 py-0.5 text-xs text-[#7A7A7A]">
                  {isCurrent
                    ? t.backgroundMusic.currentBadge
                    : `${t.backgroundMusic.trackNumber} ${index + 1}`}
                </span>
              </button>
            );
          })}
        </div>
      ) : null}

      <div className="space-y-2">
        <div className="text-sm font-semibold text-[#25221F]">{t.backgroundMusic.playMode}</div>
        <SegmentedControl
          ariaLabel={t.backgroundMusic.playMode}
          options={playModes.map((mode) => ({ value: mode, label: t.backgroundMusic.modes[mode] }))}
          value={playMode}
          onChange={setPlayMode}
        />
      </div>

      <div className="space-y-1">
        <div className="flex items-center justify-between text-sm">
          <span className="font-semibold text-[#25221F]">{t.backgroundMusic.volume}</span>
          <span className="font-mono text-[#7A7A7A]">{Math.round(volume * 100)}%</span>
        </div>
        <RangeSlider
          min={0}
          max={1}
          step={0.01}
          value={volume}
          onChange={setVolume}
          ariaLabel={t.backgroundMusic.volumeLabel}
        />
      </div>
    </SettingsCard>
  );
}
