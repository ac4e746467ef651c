import { RangeSlider } from "./RangeSlider";
import { CardText, SettingsCard } from "./SettingsCard";

/** A number setting: title, description, a reset button ("重置" in both languages) and the slider. */
export function SettingsSliderCard(props: {
  title: string;
  description: string;
  value: number;
  min: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
  onReset: () => void;
}) {
  return (
    <SettingsCard className="space-y-3">
      <div className="flex items-start gap-4">
        <CardText title={props.title} description={props.description} />
        <button
          type="button"
          onClick={props.onReset}
          className="shrink-0 rounded-lg border border-[#E8E0D2] px-3 py-1 text-xs font-semibold text-[#7A7A7A] hover:border-[#7BC8A8] hover:text-[#4F9D82]"
        >
          重置
        </button>
      </div>
      <RangeSlider
        min={props.min}
        max={props.max}
        step={props.step}
        value={props.value}
        onChange={props.onChange}
        ariaLabel={props.title}
      />
    </SettingsCard>
  );
}
