/** A row of segments choosing one value; the chosen segment is raised. */
export function SegmentedControl<T extends string>(props: {
  options: readonly { value: T; label: string }[];
  value: T;
  onChange: (value: T) => void;
  ariaLabel?: string;
}) {
  return (
    <div
      role="group"
      aria-label={props.ariaLabel}
      className="flex gap-1 rounded-xl bg-[#F1EAE0] p-1"
    >
      {props.options.map((option) => {
        const chosen = option.value === props.value;
        return (
          <button
            key={option.value}
            type="button"
            aria-pressed={chosen}
            onClick={() => props.onChange(option.value)}
            className={`flex-1 rounded-lg px-3 py-1.5 text-sm font-semibold transition-colors ${
              chosen
                ? "bg-white text-[#25221F] shadow-cozy-sm"
                : "text-[#7A7A7A] hover:text-[#25221F]"
            }`}
          >
            {option.label}
          </button>
        );
      })}
    </div>
  );
}
