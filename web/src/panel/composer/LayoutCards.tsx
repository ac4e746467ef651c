import { useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { ChoiceCard } from "../common/ChoiceCard";
import { PanelSection } from "../common/PanelSection";
import { isLayoutDisabled, layoutPreviews } from "./composerChoices";

/** The three layouts side by side; one with a figure limit is off while more figures are chosen. */
export function LayoutCards() {
  const t = useTranslations();
  const layoutId = usePetStore((state) => state.showcaseLayoutId);
  const count = usePetStore((state) => state.showcasePetIds.length);
  const setLayoutId = usePetStore((state) => state.setShowcaseLayoutId);
  return (
    <PanelSection title={t.composer.layouts}>
      <div className="grid grid-cols-3 gap-3">
        {layoutPreviews.map((preview) => {
          const [name, description] = t.composer.layoutsMeta[preview.id];
          return (
            <ChoiceCard
              key={preview.id}
              selected={preview.id === layoutId}
              disabled={isLayoutDisabled(preview, count)}
              onClick={() => setLayoutId(preview.id)}
              className="p-3"
            >
              <div
                aria-hidden="true"
                className="mb-2 flex h-14 flex-col items-center justify-center rounded-xl bg-[#F1EAE0] font-mono text-sm leading-5 text-[#4F9D82]"
              >
                {preview.lines.map((line, index) => (
                  <span key={index} className="whitespace-pre">
                    {line}
                  </span>
                ))}
              </div>
              <div className="text-sm font-bold text-[#25221F]">{name}</div>
              <div className="mt-1 text-xs leading-snug text-[#7A7A7A]">{description}</div>
            </ChoiceCard>
          );
        })}
      </div>
    </PanelSection>
  );
}
