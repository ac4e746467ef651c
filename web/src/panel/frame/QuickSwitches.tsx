import type { ReactNode } from "react";
import { useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { effectLabel, musicLabel } from "./quickLabels";

function QuickSwitch(props: {
  on: boolean;
  label: string;
  title?: string;
  onClick: () => void;
  children: ReactNode;
  pill: string;
  /** The switch may shrink (its label then cut shorter) on a narrow window. */
  shrinks?: boolean;
}) {
  return (
    <button
      type="button"
      aria-pressed={props.on}
      aria-label={props.label}
      title={props.title}
      onClick={props.onClick}
      className={`flex ${props.shrinks ? "min-w-0" : "shrink-0"} items-center gap-2 rounded-xl border border-[#E8E0D2] bg-white px-3 py-1.5 text-xs font-bold text-[#25221F] hover:bg-[#F1EAE0]`}
    >
      <span
        aria-hidden="true"
        className={`h-2 w-2 shrink-0 rounded-full ${props.on ? "bg-[#7BC8A8]" : "bg-[#CFC7BA]"}`}
      />
      {props.children}
      <span
        className={`shrink-0 rounded-full px-2 py-0.5 text-[11px] ${
          props.on ? "bg-[#E7F5EF] text-[#4F9D82]" : "bg-[#F1EAE0] text-[#7A7A7A]"
        }`}
      >
        {props.pill}
      </span>
    </button>
  );
}

/** The display base, display effects and background music switches of the navigation bar. */
export function QuickSwitches() {
  const t = useTranslations();
  const baseOn = usePetStore((state) => state.displayBaseEnabled);
  const toggleBase = usePetStore((state) => state.toggleDisplayBaseEnabled);
  const effectOn = usePetStore((state) => state.displayEffectEnabled);
  const effectMode = usePetStore((state) => state.displayEffectMode);
  const toggleEffect = usePetStore((state) => state.toggleDisplayEffectEnabled);
  const musicOn = usePetStore((state) => state.backgroundMusicEnabled);
  const trackId = usePetStore((state) => state.backgroundMusicTrackId);
  const playMode = usePetStore((state) => state.backgroundMusicPlayMode);
  const toggleMusic = () => {
    const store = usePetStore.getState();
    store.setBackgroundMusicEnabled(!store.backgroundMusicEnabled);
  };
  const q = t.quickControls;
  return (
    // Shrinks on a narrow window: the music label gives way before any switch leaves the window.
    <div className="flex min-w-0 items-center gap-2">
      <QuickSwitch
        on={baseOn}
        label={baseOn ? q.hideBase : q.showBase}
        onClick={toggleBase}
        pill={baseOn ? q.show : q.hide}
      >
        <span>{q.base}</span>
      </QuickSwitch>
      <QuickSwitch
        on={effectOn}
        label={effectOn ? q.disableEffect : q.enableEffect}
        title={q.effectHint}
        onClick={toggleEffect}
        pill={effectOn ? effectLabel(t, effectMode) : q.off}
      >
        <span>{q.effect}</span>
      </QuickSwitch>
      <QuickSwitch
        on={musicOn}
        label={musicOn ? q.pauseMusic : q.playMusic}
        onClick={toggleMusic}
        pill={musicOn ? q.pause : q.play}
        shrinks
      >
        <span className="shrink-0">{q.backgroundMusic}</span>
        <span className="min-w-0 max-w-[170px] truncate font-normal text-[#7A7A7A]">
          {musicLabel(t, trackId, playMode)}
        </span>
      </QuickSwitch>
    </div>
  );
}
