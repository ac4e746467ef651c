import { CardText, SettingsCard } from "./SettingsCard";

/** A title and description with one button. */
export function SettingsActionCard(props: {
  title: string;
  description: string;
  actionLabel: string;
  onClick: () => void;
}) {
  return (
    <SettingsCard className="flex items-center gap-4">
      <CardText title={props.title} description={props.description} />
      <button
        type="button"
        onClick={props.onClick}
        className="shrink-0 rounded-xl border border-[#BFDCCD] bg-[#F3FBF8] px-4 py-2 text-sm font-semibold text-[#4F9D82] hover:border-[#7BC8A8]"
      >
        {props.actionLabel}
      </button>
    </SettingsCard>
  );
}
