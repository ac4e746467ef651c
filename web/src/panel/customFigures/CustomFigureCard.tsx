import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { letterAvatarInitial } from "@/panel/library/LetterAvatar";
import { useCustomThumbnail } from "../common/useCustomThumbnail";

export interface CustomFigureCardLabels {
  localBadge: string;
  display: string;
  edit: string;
  reveal: string;
  export: string;
  delete: string;
}

export interface CustomFigureCardProps {
  record: CustomFigureRecord;
  isDisplayed: boolean;
  labels: CustomFigureCardLabels;
  onDisplay: () => void;
  onEdit: () => void;
  onReveal: () => void;
  onExport: () => void;
  onDelete: () => void;
}

const buttonBase =
  "rounded-full px-3 py-1.5 text-xs font-bold transition-colors disabled:cursor-not-allowed disabled:opacity-50";
const plainButton = `${buttonBase} border border-[#E8E0D2] bg-white text-[#5F574E] hover:bg-[#F7F2EA]`;

export function CustomFigureCard(props: CustomFigureCardProps) {
  const { record, isDisplayed, labels } = props;
  const thumbnail = useCustomThumbnail(record.id, record.updatedAt);
  return (
    <article
      className="flex flex-col overflow-hidden rounded-3xl border border-[#EDE6DA] bg-white shadow-cozy-sm"
      data-figure-id={record.id}
    >
      <div className="flex h-40 items-center justify-center bg-[#FBF8F3] p-3">
        {thumbnail !== null ? (
          <img src={thumbnail} alt={record.name} className="h-full w-full object-contain" />
        ) : (
          <div
            role="img"
            aria-label={record.name}
            className="flex h-24 w-24 items-center justify-center rounded-3xl border border-[#BFDCCD] bg-[#E7F5EF] text-4xl font-bold text-[#4F9D82]"
          >
            {letterAvatarInitial(record.name)}
          </div>
        )}
      </div>
      <div className="flex flex-1 flex-col gap-2 p-4">
        <h3 className="truncate text-base font-bold text-[#25221F]" title={record.name}>
          {record.name}
        </h3>
        <p className="line-clamp-2 min-h-[2.5rem] text-sm text-[#7A7167]">
          {record.description !== "" ? record.description : record.sourceFileName}
        </p>
        <span className="self-start rounded-full bg-[#E7F5EF] px-2.5 py-0.5 text-xs font-bold text-[#4F9D82]">
          {labels.localBadge}
        </span>
        <div className="mt-auto flex flex-wrap gap-2 pt-2">
          <button
            type="button"
            onClick={props.onDisplay}
            aria-pressed={isDisplayed}
            className={
              isDisplayed
                ? `${buttonBase} bg-[#7BC8A8] text-[#17372C]`
                : `${buttonBase} bg-[#25221F] text-white hover:bg-[#3A3530]`
            }
          >
            {labels.display}
          </button>
          <button type="button" onClick={props.onEdit} className={plainButton}>
            {labels.edit}
          </button>
          <button type="button" onClick={props.onReveal} className={plainButton}>
            {labels.reveal}
          </button>
          <button type="button" onClick={props.onExport} className={plainButton}>
            {labels.export}
          </button>
          <button
            type="button"
            onClick={props.onDelete}
            className={`${buttonBase} border border-[#F3C7C0] bg-[#FFF1EE] text-[#C2412D] hover:bg-[#FFE3DD]`}
          >
            {labels.delete}
          </button>
        </div>
      </div>
    </article>
  );
}
