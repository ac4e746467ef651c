import { RangeSlider } from "./RangeSlider";

/** A slider with its label and, on the right, the value as a factor ("1.05x"). */
export function LabelledSlider(props: {
  label: string;
  value: number;
  min: number;
  max: number;
  step: number;
  onChange: (value: number) => void;
}) {
  return (
    <div className="space-y-1">
      <div className="flex items-center justify-between text-sm">
        <span className="font-semibold text-[#25221F]">{props.label}</span>
        <span className="font-mono text-[#7A7A7A]">{props.value.toFixed(2)}x</span>
      </div>
      <RangeSlider
        min={props.min}
        max={props.max}
        step={props.step}
        value={props.value}
        onChange={props.onChange}
        ariaLabel={props.label}
      />
    </div>
  );
}
