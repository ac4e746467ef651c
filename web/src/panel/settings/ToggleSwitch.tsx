/** The style sheet's switch; a disabled one ignores clicks and is drawn faded. */
export function ToggleSwitch(props: {
  active: boolean;
  onClick: () => void;
  ariaLabel: string;
  disabled?: boolean;
}) {
  const disabled = props.disabled ?? false;
  return (
    <button
      type="button"
      role="switch"
      aria-checked={props.active}
      aria-label={props.ariaLabel}
      data-active={props.active ? "true" : "false"}
      disabled={disabled}
      onClick={disabled ? undefined : props.onClick}
      style={disabled ? { opacity: 0.4, cursor: "not-allowed" } : undefined}
      className="toggle-switch shrink-0"
    />
  );
}
