// A catalogue figure in the library grid: its picture and texts open the details, the footer
// button shows or downloads it.
import type { CatalogFigure } from "@/state/registry";
import { useTranslations } from "@/state/i18n";
import { FigurePicture } from "./FigurePicture";
import { AssetActionButton } from "./AssetActionButton";
import type { AssetAvailability } from "./downloads";

export interface FigureCardProps {
  figure: CatalogFigure;
  displayed: boolean;
  availability: AssetAvailability;
  progress: number | undefined;
  onOpen: () => void;
  onAct: () => void;
}

export function FigureCard({
  figure,
  displayed,
  availability,
  progress,
  onOpen,
  onAct,
}: FigureCardProps) {
  const t = useTranslations();
  return (
    <article
      data-figure-id={figure.id}
      className={`flex flex-col overflow-hidden rounded-2xl border bg-white shadow-sm transition hover:shadow-md ${
        displayed ? "border-[#7BC8A8]" : "border-[#E8E0D2]"
      }`}
    >
      <button type="button" onClick={onOpen} className="flex flex-col text-left">
        <FigurePicture
          thumbnailPath={figure.thumbnail_path}
          emoji={figure.thumbnail_emoji || t.collection.figureFallback}
          className="aspect-square w-full"
        />
        <div className="flex flex-col gap-1 px-3 pt-3">
          <div className="flex min-w-0 items-center gap-2">
            <h3 className="min-w-0 flex-1 truncate text-sm font-semibold text-[#25221F]">
              {figure.name}
            </h3>
            {displayed && (
              <span className="shrink-0 rounded-full bg-[#7BC8A8]/20 px-2 py-0.5 text-[11px] font-medium text-[#2F7A5B]">
                {t.collection.displaying}
              </span>
            )}
          </div>
          <p className="line-clamp-2 min-h-[2rem] text-xs leading-4 text-[#6F685E]">
            {figure.description}
          </p>
        </div>
      </button>
      <div className="mt-auto flex items-center justify-between gap-2 px-3 pb-3 pt-2">
        <span className="truncate rounded-full bg-[#F3EEE5] px-2 py-0.5 text-[11px] text-[#6F685E]">
          {t.collection.freeAsset}
        </span>
        <AssetActionButton availability={availability} progress={progress} onAct={onAct} />
      </div>
    </article>
  );
}
