import type { CSSProperties, ReactNode } from "react";
import { accentColor, accentTint } from "./accent";

/**
 * A card that picks one value: the chosen one wears the accent. A disabled card ignores clicks and is
 * drawn faded with a not-allowed pointer.
 */
export function ChoiceCard(props: {
  selected: boolean;
  onClick: () => void;
  disabled?: boolean;
  className?: string;
  title?: string;
  children: ReactNode;
}) {
  const disabled = props.disabled ?? false;
  const style: CSSProperties = props.selected
    ? { borderColor: accentColor, backgroundColor: accentTint }
    : {};
  if (disabled) Object.assign(style, { opacity: 0.45, cursor: "not-allowed" });
  return (
    <button
      type="button"
      aria-pressed={props.selected}
      disabled={disabled}
      title={props.title}
      onClick={disabled ? undefined : props.onClick}
      style={style}
      className={`rounded-2xl border-2 border-[#E8E0D2] bg-white text-left transition-colors ${
        disabled ? "" : "hover:border-[#BFDCCD]"
      } ${props.className ?? ""}`}
    >
      {props.children}
    </button>
  );
}
