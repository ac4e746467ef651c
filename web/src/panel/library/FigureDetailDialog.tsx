// The details of one catalogue figure over a dimmed window, with one button to show or download it.
import type { CatalogFigure } from "@/state/registry";
import { useTranslations } from "@/state/i18n";
import { FigurePicture } from "./FigurePicture";
import { assetActionLabel, type AssetAvailability } from "./downloads";

export interface FigureDetailDialogProps {
  figure: CatalogFigure;
  displayed: boolean;
  availability: AssetAvailability;
  onClose: () => void;
  onShow: () => void;
}

export function FigureDetailDialog({
  figure,
  displayed,
  availability,
  onClose,
  onShow,
}: FigureDetailDialogProps) {
  const t = useTranslations();
  const label =
    displayed && availability === "ready"
      ? t.collection.showThisFigure
      : assetActionLabel(availability, t.collection.assetAction);
  return (
    <div
      className="fixed inset-0 z-50 flex items-center justify-center bg-black/45 p-4"
      onClick={(event) => {
        if (event.target === event.currentTarget) onClose();
      }}
    >
      <div
        role="dialog"
        aria-modal="true"
        aria-label={figure.name}
        className="relative flex max-h-full w-full max-w-md flex-col gap-3 overflow-y-auto rounded-3xl bg-[#FFFBF5] p-5 shadow-2xl"
      >
        <button
          type="button"
          aria-label={t.actions.closeDetail}
          onClick={onClose}
          className="absolute right-3 top-3 flex h-8 w-8 items-center justify-center rounded-full text-xl text-[#6F685E] hover:bg-[#F3EEE5]"
        >
          ×
        </button>
        <span className="text-xs font-semibold uppercase tracking-wide text-[#2F7A5B]">
          {t.collection.freeFigure}
        </span>
        <h2 className="pr-8 text-xl font-bold text-[#25221F]">{figure.name}</h2>
        <FigurePicture
          thumbnailPath={figure.thumbnail_path}
          emoji={figure.thumbnail_emoji || t.collection.figureFallback}
          className="aspect-square w-full rounded-2xl"
        />
        {figure.description && (
          <p className="text-sm leading-6 text-[#4A443C]">{figure.description}</p>
        )}
        <button
          type="button"
          disabled={availability === "downloading"}
          onClick={onShow}
          className={`w-full rounded-full py-2.5 text-sm font-semibold transition disabled:cursor-wait disabled:opacity-70 ${
            availability === "ready"
              ? "bg-[#25221F] text-white hover:bg-black"
              : "bg-[#7BC8A8] text-[#14352A] hover:bg-[#6BB898]"
          }`}
        >
          {label}
        </button>
      </div>
    </div>
  );
}
