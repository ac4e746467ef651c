import { fillPlaceholders, useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { BaseCards } from "./BaseCards";
import { FigureGrid } from "./FigureGrid";
import { LayoutCards } from "./LayoutCards";
import { PresetList } from "./PresetList";
import { ThemePresetButtons } from "./ThemePresetButtons";

/**
 * The control panel's home tab: a thin view over the store's showcase actions. Every click is one
 * store action, which saves at once and so reaches the display window.
 */
export function ShowcaseComposerPage() {
  const t = useTranslations();
  const count = usePetStore((state) => state.showcasePetIds.length);
  const randomize = usePetStore((state) => state.randomizeDisplay);
  return (
    <div className="mx-auto w-full max-w-[56rem] space-y-6">
      <header className="flex items-start justify-between gap-4">
        <div>
          <h1 className="text-2xl font-bold text-[#25221F]">{t.composer.title}</h1>
          <p className="mt-1 text-sm text-[#7A7A7A]">{t.composer.description}</p>
        </div>
        <button
          type="button"
          onClick={randomize}
          className="shrink-0 rounded-xl bg-[#7BC8A8] px-4 py-2 text-sm font-bold text-white shadow-cozy-sm hover:bg-[#6AB897]"
        >
          {t.composer.randomize}
        </button>
      </header>

      <div className="rounded-2xl border border-[#BFDCCD] bg-[#F3FBF8] px-4 py-3">
        <div className="text-sm font-bold text-[#17372C]">{t.composer.multiShowcase}</div>
        <div className="mt-1 text-sm text-[#4F9D82]">
          {fillPlaceholders(t.composer.selectedCount, { count })}
        </div>
      </div>

      <ThemePresetButtons />
      <LayoutCards />
      <FigureGrid />
      <BaseCards />
      <PresetList />

      <p className="text-xs text-[#9A9A9A]">{t.composer.hint}</p>
    </div>
  );
}
