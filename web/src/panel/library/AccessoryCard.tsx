// A downloadable model base of a series: pressing the card downloads it or makes it the base of
// the single-figure view.
import { useState } from "react";
import type { CatalogAccessory } from "@/state/registry";
import { useTranslations } from "@/state/i18n";
import {
  assetActionLabel,
  formatDownloadPercent,
  progressFillStyle,
  type AssetAvailability,
} from "./downloads";

export interface AccessoryCardProps {
  accessory: CatalogAccessory;
  selected: boolean;
  availability: AssetAvailability;
  progress: number | undefined;
  onAct: () => void;
}

function AccessoryPicture({ accessory }: { accessory: CatalogAccessory }) {
  const [failedPath, setFailedPath] = useState<string | null>(null);
  if (accessory.imagePath && failedPath !== accessory.imagePath) {
    return (
      <img
        src={accessory.imagePath}
        alt=""
        loading="lazy"
        draggable={false}
        className="aspect-square w-full rounded-xl bg-[#F6F0E6] object-contain"
        onError={() => setFailedPath(accessory.imagePath)}
      />
    );
  }
  return (
    <div className="flex aspect-square w-full items-center justify-center rounded-xl bg-[#F6F0E6]">
      <div
        data-testid="accessory-swatch"
        className="h-1/2 w-1/2 rounded-2xl shadow-inner"
        style={{ backgroundColor: accessory.swatch || "#D8D3C8" }}
      />
    </div>
  );
}

export function AccessoryCard({
  accessory,
  selected,
  availability,
  progress,
  onAct,
}: AccessoryCardProps) {
  const t = useTranslations();
  const downloading = availability === "downloading";
  const offersDownload = availability === "downloadable" || availability === "failed";
  const frame = selected
    ? "border-[#7BC8A8] bg-white ring-2 ring-[#7BC8A8]/40"
    : offersDownload
      ? "border-[#7BC8A8] bg-[#F1FAF5]"
      : "border-[#E8E0D2] bg-white";
  return (
    <button
      type="button"
      data-accessory-id={accessory.id}
      data-availability={availability}
      disabled={downloading}
      onClick={() => {
        if (accessory.modelBaseId) onAct();
      }}
      style={downloading ? { opacity: 0.7, cursor: "wait" } : undefined}
      className={`flex flex-col gap-2 rounded-2xl border p-2 text-left shadow-sm transition hover:shadow-md ${frame}`}
    >
      <AccessoryPicture accessory={accessory} />
      <div className="flex min-w-0 flex-col gap-0.5 px-1">
        <h4 className="truncate text-xs font-semibold text-[#25221F]">{accessory.name}</h4>
        <p className="line-clamp-2 min-h-[2rem] text-[11px] leading-4 text-[#6F685E]">
          {accessory.description}
        </p>
      </div>
      <div className="px-1 pb-1">
        {selected ? (
          <span className="rounded-full bg-[#7BC8A8] px-2 py-0.5 text-[11px] font-semibold text-[#14352A]">
            {t.collection.selected}
          </span>
        ) : (
          <span
            style={downloading ? progressFillStyle(progress ?? 0) : undefined}
            className={`inline-block rounded-full px-2 py-0.5 text-[11px] font-semibold ${
              downloading
                ? "text-white"
                : availability === "ready"
                  ? "bg-[#25221F] text-white"
                  : "bg-[#7BC8A8] text-[#14352A]"
            }`}
          >
            {downloading
              ? formatDownloadPercent(progress ?? 0, t.collection.downloadPercent)
              : assetActionLabel(availability, t.collection.assetAction)}
          </span>
        )}
      </div>
    </button>
  );
}
