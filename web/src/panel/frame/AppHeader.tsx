import type { Language } from "@/state/i18n";
import { useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";

const brandName = "Vellicor";
const languages: readonly Language[] = ["zh", "en"];

function actionClass(dark: boolean): string {
  return `rounded-xl px-4 py-2 text-sm font-bold transition-colors ${
    dark
      ? "bg-[#25221F] text-white hover:bg-[#3A3632]"
      : "border border-[#E8E0D2] bg-white text-[#25221F] hover:bg-[#F1EAE0]"
  }`;
}

/** Brand on the left; the language switch and the three actions on the right. */
export function AppHeader(props: {
  onShowShowcase: () => void;
  onShowFigure: () => void;
  onExit: () => void;
}) {
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const setLanguage = usePetStore((state) => state.setLanguage);
  const displayMode = usePetStore((state) => state.displayMode);
  return (
    <header className="flex items-center justify-between gap-4 border-b border-[#E8E0D2] px-6 py-4">
      <div className="flex min-w-0 items-center gap-3">
        <div
          aria-hidden="true"
          className="flex h-10 w-10 shrink-0 items-center justify-center rounded-xl bg-[#7BC8A8] text-lg font-bold text-white"
        >
          {brandName.charAt(0)}
        </div>
        <div className="min-w-0">
          <h1 className="text-lg font-bold leading-tight text-[#25221F]">{brandName}</h1>
          <p className="truncate text-xs text-[#7A7A7A]">{t.appSubtitle}</p>
        </div>
      </div>
      <div className="flex shrink-0 items-center gap-2">
        <div
          role="group"
          aria-label={t.language.label}
          className="mr-2 flex rounded-xl border border-[#E8E0D2] bg-white p-0.5"
        >
          {languages.map((code) => (
            <button
              key={code}
              type="button"
              aria-pressed={language === code}
              onClick={() => setLanguage(code)}
              className={`rounded-lg px-3 py-1.5 text-xs font-bold ${
                language === code
                  ? "bg-[#25221F] text-white"
                  : "text-[#7A7A7A] hover:text-[#25221F]"
              }`}
            >
              {t.language[code]}
            </button>
          ))}
        </div>
        <button
          type="button"
          aria-pressed={displayMode === "showcase"}
          onClick={props.onShowShowcase}
          className={actionClass(displayMode === "showcase")}
        >
          {t.actions.showShowcase}
        </button>
        <button
          type="button"
          aria-pressed={displayMode === "single"}
          onClick={props.onShowFigure}
          className={actionClass(displayMode === "single")}
        >
          {t.actions.showFigure}
        </button>
        <button type="button" onClick={props.onExit} className={actionClass(false)}>
          {t.actions.exitApp}
        </button>
      </div>
    </header>
  );
}
