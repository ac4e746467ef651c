import { useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { currentPlatform } from "../common/platform";
import { EffectSettings } from "./EffectSettings";
import { MaterialToneSettings } from "./MaterialToneSettings";
import { MusicSettings } from "./MusicSettings";
import { SettingsActionCard } from "./SettingsActionCard";
import { SettingsSliderCard } from "./SettingsSliderCard";
import { SettingsToggleCard } from "./SettingsToggleCard";
import { ThemePackPanel } from "./ThemePackPanel";
import { useAutoStart } from "./useAutoStart";

const windowSizeStep = 0.1;
const singleWindowDefault = 1.1;
const showcaseWindowDefault = 1.2;

/** The settings tab: display and audio settings of the store, launch at startup, theme packs, about. */
export function SettingsPage(props: { onOpenAbout: () => void }) {
  const t = useTranslations();
  const singleWindowSize = usePetStore((state) => state.singleWindowSize);
  const showcaseWindowSize = usePetStore((state) => state.showcaseWindowSize);
  const [minSize, maxSize] = usePetStore((state) => state.windowSizeRange);
  const soundEnabled = usePetStore((state) => state.soundEnabled);
  const autoRotate = usePetStore((state) => state.autoRotate);
  const setSingleWindowSize = usePetStore((state) => state.setSingleWindowSize);
  const setShowcaseWindowSize = usePetStore((state) => state.setShowcaseWindowSize);
  const toggleSound = usePetStore((state) => state.toggleSound);
  const toggleAutoRotate = usePetStore((state) => state.toggleAutoRotate);
  const resetView = usePetStore((state) => state.resetView);
  const autoStart = useAutoStart(currentPlatform);

  return (
    <div className="mx-auto w-full max-w-[48rem] space-y-4">
      <h1 className="text-2xl font-bold text-[#25221F]">{t.settings.title}</h1>
      <SettingsActionCard
        title={t.settings.viewResetTitle}
        description={t.settings.viewResetDescription}
        actionLabel={t.actions.resetAll}
        onClick={resetView}
      />
      <SettingsToggleCard
        title={t.settings.autoRotateTitle}
        description={t.settings.autoRotateDescription}
        active={autoRotate}
        onClick={toggleAutoRotate}
      />
      <SettingsToggleCard
        title={t.settings.autoStartTitle}
        description={
          {
            windows: t.settings.autoStartDescription,
            macos: t.settings.autoStartMacosDescription,
            // any other platform the application runs on is Linux
            other: t.settings.autoStartLinuxDescription,
          }[currentPlatform]
        }
        active={autoStart.active}
        onClick={autoStart.toggle}
        disabled={!autoStart.supported}
      />
      <SettingsToggleCard
        title={t.settings.soundTitle}
        description={t.settings.soundDescription}
        active={soundEnabled}
        onClick={toggleSound}
      />
      <MusicSettings />
      <EffectSettings />
      <MaterialToneSettings />
      <SettingsSliderCard
        title={`${t.settings.singleWindowTitle}: ${singleWindowSize.toFixed(1)}x`}
        description={t.settings.singleWindowDescription}
        value={singleWindowSize}
        min={minSize}
        max={maxSize}
        step={windowSizeStep}
        onChange={setSingleWindowSize}
        onReset={() => setSingleWindowSize(singleWindowDefault)}
      />
      <SettingsSliderCard
        title={`${t.settings.showcaseWindowTitle}: ${showcaseWindowSize.toFixed(1)}x`}
        description={t.settings.showcaseWindowDescription}
        value={showcaseWindowSize}
        min={minSize}
        max={maxSize}
        step={windowSizeStep}
        onChange={setShowcaseWindowSize}
        onReset={() => setShowcaseWindowSize(showcaseWindowDefault)}
      />
      <ThemePackPanel />
      <SettingsActionCard
        title={t.nav.about}
        description={t.settings.aboutDescription}
        actionLabel={t.settings.aboutAction}
        onClick={props.onOpenAbout}
      />
    </div>
  );
}
