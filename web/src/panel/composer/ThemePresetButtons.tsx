import { localizeTheme, useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { PanelSection } from "../common/PanelSection";
import { composerThemeChoices } from "./composerChoices";

/** One button per theme; a click arranges the whole showcase from it. */
export function ThemePresetButtons() {
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const applyTheme = usePetStore((state) => state.applyTheme);
  return (
    <PanelSection title={t.composer.themePresets}>
      <div className="flex flex-wrap gap-2">
        {composerThemeChoices.map((theme) => (
          <button
            key={theme.id}
            type="button"
            onClick={() => applyTheme(theme.id)}
            className="rounded-full border border-[#E8E0D2] bg-white px-4 py-2 text-sm font-semibold text-[#25221F] transition-colors hover:border-[#7BC8A8] hover:bg-[#F3FBF8]"
          >
            {localizeTheme(theme, language).name}
          </button>
        ))}
      </div>
    </PanelSection>
  );
}
