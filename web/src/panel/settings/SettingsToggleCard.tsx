import { CardText, SettingsCard } from "./SettingsCard";
import { ToggleSwitch } from "./ToggleSwitch";

/** A setting that is on or off. The switch's label says what a click does, in Chinese in both languages. */
export function SettingsToggleCard(props: {
  title: string;
  description: string;
  active: boolean;
  onClick: () => void;
  disabled?: boolean;
}) {
  return (
    <SettingsCard className="flex items-center gap-4">
      <CardText title={props.title} description={props.description} />
      <ToggleSwitch
        active={props.active}
        onClick={props.onClick}
        disabled={props.disabled ?? false}
        ariaLabel={`${props.active ? "关闭" : "开启"}${props.title}`}
      />
    </SettingsCard>
  );
}
