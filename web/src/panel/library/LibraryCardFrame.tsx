// The frame every card of the library grid shares: a picture and texts on one button, a
// "displaying" badge on the figure being shown, and a footer with a badge and the card's action.
import type { ReactNode } from "react";
import { useTranslations } from "@/state/i18n";

export interface LibraryCardFrameProps {
  figureId: string;
  displayed: boolean;
  picture: ReactNode;
  title: string;
  description: string | null;
  badge: string;
  action: ReactNode;
  onOpen: () => void;
}

export function LibraryCardFrame({
  figureId,
  displayed,
  picture,
  title,
  description,
  badge,
  action,
  onOpen,
}: LibraryCardFrameProps) {
  const t = useTranslations();
  return (
    <article
      data-figure-id={figureId}
      className={`flex flex-col overflow-hidden rounded-2xl border bg-white shadow-sm transition hover:shadow-md ${
        displayed ? "border-[#7BC8A8]" : "border-[#E8E0D2]"
      }`}
    >
      <button type="button" onClick={onOpen} className="flex flex-col text-left">
        {picture}
        <div className="flex flex-col gap-1 px-3 pt-3">
          <div className="flex min-w-0 items-center gap-2">
            <h3 className="min-w-0 flex-1 truncate text-sm font-semibold text-[#25221F]">
              {title}
            </h3>
            {displayed && (
              <span className="shrink-0 rounded-full bg-[#7BC8A8]/20 px-2 py-0.5 text-[11px] font-medium text-[#2F7A5B]">
                {t.collection.displaying}
              </span>
            )}
          </div>
          <p className="line-clamp-2 min-h-[2rem] text-xs leading-4 text-[#6F685E]">
            {description}
          </p>
        </div>
      </button>
      <div className="mt-auto flex items-center justify-between gap-2 px-3 pb-3 pt-2">
        <span className="truncate rounded-full bg-[#F3EEE5] px-2 py-0.5 text-[11px] text-[#6F685E]">
          {badge}
        </span>
        {action}
      </div>
    </article>
  );
}
