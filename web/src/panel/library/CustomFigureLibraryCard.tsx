// One of the user's own figures in the library: its saved thumbnail (or initial) and a button
// that shows it.
import { useState } from "react";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useTranslations } from "@/state/i18n";
import { useCustomThumbnail } from "../common/useCustomThumbnail";
import { LetterAvatar } from "./LetterAvatar";

export interface CustomFigureLibraryCardProps {
  record: CustomFigureRecord;
  displayed: boolean;
  onShow: () => void;
}


export function CustomFigureLibraryCard({
  record,
  displayed,
  onShow,
}: CustomFigureLibraryCardProps) {
  const t = useTranslations();
  const address = useCustomThumbnail(record.id, record.updatedAt);
  const [failedAddress, setFailedAddress] = useState<string | null>(null);
  return (
    <article
      data-figure-id={record.id}
      className={`flex flex-col overflow-hidden rounded-2xl border bg-white shadow-sm transition hover:shadow-md ${
        displayed ? "border-[#7BC8A8]" : "border-[#E8E0D2]"
      }`}
    >
      <button type="button" onClick={onShow} className="flex flex-col text-left">
        <div className="aspect-square w-full overflow-hidden bg-[#F6F0E6]">
          {address && failedAddress !== address ? (
            <img
              src={address}
              alt=""
              draggable={false}
              className="h-full w-full object-contain"
              onError={() => setFailedAddress(address)}
            />
          ) : (
            <LetterAvatar name={record.name} />
          )}
        </div>
        <div className="flex flex-col gap-1 px-3 pt-3">
          <div className="flex min-w-0 items-center gap-2">
            <h3 className="min-w-0 flex-1 truncate text-sm font-semibold text-[#25221F]">
              {record.name}
            </h3>
            {displayed && (
              <span className="shrink-0 rounded-full bg-[#7BC8A8]/20 px-2 py-0.5 text-[11px] font-medium text-[#2F7A5B]">
                {t.collection.displaying}
              </span>
            )}
          </div>
          <p className="line-clamp-2 min-h-[2rem] text-xs leading-4 text-[#6F685E]">
            {record.description || record.sourceFileName}
          </p>
        </div>
      </button>
      <div className="mt-auto flex items-center justify-between gap-2 px-3 pb-3 pt-2">
        <span className="truncate rounded-full bg-[#F3EEE5] px-2 py-0.5 text-[11px] text-[#6F685E]">
          {t.customFigures.localBadge}
        </span>
        <button
          type="button"
          onClick={onShow}
          className={`shrink-0 rounded-full px-3 py-1 text-xs font-semibold transition ${
            displayed
              ? "bg-[#7BC8A8] text-[#14352A] hover:bg-[#6BB898]"
              : "bg-[#25221F] text-white hover:bg-black"
          }`}
        >
          {t.customFigures.display}
        </button>
      </div>
    </article>
  );
}
