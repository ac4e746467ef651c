import { useState } from "react";
import { fillPlaceholders, localizeBuiltinBase, useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { ChoiceCard } from "../common/ChoiceCard";
import { PanelSection } from "../common/PanelSection";
import { collapsedBaseCount, composerBaseChoices, visibleBaseChoices } from "./composerChoices";

/** The showcase stands; the store decides which id a click stores (round stands become the mix). */
export function BaseCards() {
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const baseId = usePetStore((state) => state.showcaseBaseId);
  const setBaseId = usePetStore((state) => state.setShowcaseBaseId);
  const [expanded, setExpanded] = useState(false);
  const toggleButton =
    composerBaseChoices.length > collapsedBaseCount ? (
      <button
        type="button"
        onClick={() => setExpanded((open) => !open)}
        className="rounded-full border border-[#E8E0D2] bg-white px-3 py-1 text-xs font-semibold text-[#4F9D82] hover:border-[#7BC8A8]"
      >
        {expanded
          ? t.actions.collapse
          : fillPlaceholders(t.composer.expandAll, { count: composerBaseChoices.length })}
      </button>
    ) : undefined;
  return (
    <PanelSection title={t.composer.bases} aside={toggleButton}>
      <div className="grid grid-cols-3 gap-3">
        {visibleBaseChoices(composerBaseChoices, expanded).map((base) => {
          const text = localizeBuiltinBase(base, language);
          return (
            <ChoiceCard
              key={base.id}
              selected={base.id === baseId}
              onClick={() => setBaseId(base.id)}
              className="flex items-start gap-3 p-3"
            >
              <span
                aria-hidden="true"
                className="mt-0.5 h-8 w-8 shrink-0 rounded-lg border border-black/5"
                style={{ backgroundColor: base.swatch }}
              />
              <span className="min-w-0">
                <span className="block text-sm font-bold text-[#25221F]">{text.name}</span>
                <span className="mt-1 block text-xs leading-snug text-[#7A7A7A]">
                  {text.description}
                </span>
              </span>
            </ChoiceCard>
          );
        })}
      </div>
    </PanelSection>
  );
}
