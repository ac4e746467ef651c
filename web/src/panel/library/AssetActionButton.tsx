// The show / download button of a figure card: a progress bar while its download runs.
import { useTranslations } from "@/state/i18n";
import {
  assetActionLabel,
  formatDownloadPercent,
  progressFillStyle,
  type AssetAvailability,
} from "./downloads";

export function AssetActionButton(props: {
  availability: AssetAvailability;
  progress: number | undefined;
  onAct: () => void;
}) {
  const t = useTranslations();
  const downloading = props.availability === "downloading";
  const colour = downloading
    ? "text-white"
    : props.availability === "ready"
      ? "bg-[#25221F] text-white hover:bg-black"
      : "bg-[#7BC8A8] text-[#14352A] hover:bg-[#6BB898]";
  return (
    <button
      type="button"
      disabled={downloading}
      onClick={props.onAct}
      data-availability={props.availability}
      style={downloading ? progressFillStyle(props.progress ?? 0) : undefined}
      className={`shrink-0 rounded-full px-3 py-1 text-xs font-semibold transition disabled:cursor-wait ${colour}`}
    >
      {downloading
        ? formatDownloadPercent(props.progress ?? 0, t.collection.downloadPercent)
        : assetActionLabel(props.availability, t.collection.assetAction)}
    </button>
  );
}
