import type { CustomGlbInspection } from "@/state/commands";
import type { Messages } from "@/state/i18n";
import { allowsCopy, isLargeFile, sizeInMiB } from "./importRules";

export interface InspectionSummaryProps {
  inspection: CustomGlbInspection;
  texts: Messages["customFigures"];
  largeFileConfirmed: boolean;
  onLargeFileConfirmedChange: (confirmed: boolean) => void;
  canCopy: boolean;
  onCopy: () => void;
}

const badgeColours: Record<CustomGlbInspection["classification"], string> = {
  ready: "border-[#BFDCCD] bg-[#E7F5EF] text-[#4F9D82]",
  warning: "border-[#F1D9A6] bg-[#FFF6E0] text-[#A06A00]",
  unsupported: "border-[#F3C7C0] bg-[#FFF1EE] text-[#C2412D]",
  invalid: "border-[#F3C7C0] bg-[#FFF1EE] text-[#C2412D]",
};

/** What the host found in the chosen file, and the way on to copying when there is one. */
export function InspectionSummary(props: InspectionSummaryProps) {
  const { inspection, texts } = props;
  const counts = inspection.counts;
  return (
    <section className="flex flex-col gap-3 rounded-2xl border border-[#EDE6DA] bg-[#FFFBF5] p-4">
      <div className="flex flex-wrap items-center gap-3 text-sm text-[#5F574E]">
        <span
          data-classification={inspection.classification}
          className={`rounded-full border px-3 py-0.5 text-xs font-bold ${badgeColours[inspection.classification]}`}
        >
          {texts.classification[inspection.classification]}
        </span>
        <span>{sizeInMiB(inspection.bytes)}</span>
        {counts !== null && (
          <span>
            {counts.meshes} {texts.meshes} · {counts.triangles.toLocaleString()} {texts.triangles}
          </span>
        )}
      </div>
      {inspection.warnings.map((warning, index) => (
        <p key={`warning-${index}`} className="text-sm text-[#A06A00]">
          {warning}
        </p>
      ))}
      {inspection.errors.map((error, index) => (
        <p key={`error-${index}`} className="text-sm text-[#C2412D]">
          {error}
        </p>
      ))}
      {allowsCopy(inspection) && (
        <div className="flex flex-col gap-3">
          {isLargeFile(inspection.bytes) && (
            <label className="flex items-start gap-2 text-sm text-[#5F574E]">
              <input
                type="checkbox"
                className="mt-1"
                checked={props.largeFileConfirmed}
                onChange={(event) => props.onLargeFileConfirmedChange(event.target.checked)}
              />
              <span>{texts.largeFileConfirmation}</span>
            </label>
          )}
          <button
            type="button"
            onClick={props.onCopy}
            disabled={!props.canCopy}
            className="self-start rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530] disabled:cursor-not-allowed disabled:opacity-50"
          >
            {texts.copyAndPreview}
          </button>
        </div>
      )}
    </section>
  );
}
