// One of the user's own figures in the library: its saved thumbnail (or initial) and a button
// that shows it.
import { useState } from "react";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useTranslations } from "@/state/i18n";
import { useCustomThumbnail } from "../common/useCustomThumbnail";
import { LetterAvatar } from "./LetterAvatar";
import { LibraryCardFrame } from "./LibraryCardFrame";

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
    <LibraryCardFrame
      figureId={record.id}
      displayed={displayed}
      picture={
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
      }
      title={record.name}
      description={record.description || record.sourceFileName}
      badge={t.customFigures.localBadge}
      action={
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
      }
      onOpen={onShow}
    />
  );
}
