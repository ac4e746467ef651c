import { useTranslations } from "@/state/i18n";
import { usePetStore, type DisplayEffectIntensity, type DisplayEffectMode } from "@/state/store";
import { ChoiceCard } from "../common/ChoiceCard";
import { SegmentedControl } from "./SegmentedControl";
import { CardText, SettingsCard } from "./SettingsCard";
import { ToggleSwitch } from "./ToggleSwitch";

const effectModes: readonly DisplayEffectMode[] = [
  "auto",
  "stardust",
  "soft-halo",
  "floating-motes",
  "moon-trail",
  "display-glow",
];
const intensities: readonly DisplayEffectIntensity[] = ["subtle", "standard", "prominent"];

/** Display effects: on/off, then the effect type and intensity, which rest while effects are off. */
export function EffectSettings() {
  const t = useTranslations();
  const enabled = usePetStore((state) => state.displayEffectEnabled);
  const mode = usePetStore((state) => state.displayEffectMode);
  const intensity = usePetStore((state) => state.displayEffectIntensity);
  const toggle = usePetStore((state) => state.toggleDisplayEffectEnabled);
  const setMode = usePetStore((state) => state.setDisplayEffectMode);
  const setIntensity = usePetStore((state) => state.setDisplayEffectIntensity);
  // Beside the pointer being off, the handlers check too, so the keyboard cannot reach them either.
  const whenEnabled =
    <T,>(action: (value: T) => void) =>
    (value: T) => {
      if (enabled) action(value);
    };

  return (
    <SettingsCard className="space-y-4">
      <div className="flex items-center gap-4">
        <CardText title={t.effects.title} description={t.effects.description} />
        <ToggleSwitch
          active={enabled}
          onClick={toggle}
          ariaLabel={enabled ? t.effects.disable : t.effects.enable}
        />
      </div>
      <div
        aria-disabled={!enabled}
        style={enabled ? undefined : { opacity: 0.45, pointerEvents: "none" }}
        className="space-y-4"
      >
        <div className="space-y-2">
          <div className="text-sm font-semibold text-[#25221F]">{t.effects.type}</div>
          <div className="grid grid-cols-2 gap-2">
            {effectModes.map((entry) => {
              const [name, description] = t.effects.modes[entry];
              return (
                <ChoiceCard
                  key={entry}
                  selected={entry === mode}
                  onClick={() => whenEnabled(setMode)(entry)}
                  className="px-3 py-2"
                >
                  <span className="block text-sm font-bold text-[#25221F]">{name}</span>
                  <span className="block text-xs leading-snug text-[#7A7A7A]">{description}</span>
                </ChoiceCard>
              );
            })}
          </div>
        </div>
        <div className="space-y-2">
          <div className="text-sm font-semibold text-[#25221F]">{t.effects.intensity}</div>
          <SegmentedControl
            ariaLabel={t.effects.intensity}
            options={intensities.map((entry) => ({
              value: entry,
              label: t.effects.intensities[entry],
            }))}
            value={intensity}
            onChange={whenEnabled(setIntensity)}
          />
        </div>
      </div>
    </SettingsCard>
  );
}
