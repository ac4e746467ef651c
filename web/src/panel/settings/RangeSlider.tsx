import { accentColor } from "../common/accent";

/** A range input in the accent colour; hands its position on as a number. */
export function RangeSlider(props: {
  min: number;
  max: number;
  step: number;
  value: number;
  onChange: (value: number) => void;
  ariaLabel: string;
}) {
  return (
    <input
      type="range"
      min={props.min}
      max={props.max}
      step={props.step}
      value={props.value}
      aria-label={props.ariaLabel}
      onChange={(event) => props.onChange(Number.parseFloat(event.target.value))}
      style={{ accentColor }}
      className="w-full cursor-pointer"
    />
  );
}
