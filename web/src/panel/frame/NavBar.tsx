import { useTranslations } from "@/state/i18n";
import { highlightedTab, navTabs, type NavTab, type PanelTab } from "./panelTabs";
import { QuickSwitches } from "./QuickSwitches";

function tabClass(active: boolean): string {
  return `rounded-xl px-4 py-2 text-sm font-bold transition-colors ${
    active ? "bg-[#25221F] text-white" : "text-[#7A7A7A] hover:bg-[#F1EAE0] hover:text-[#25221F]"
  }`;
}

/** Tab buttons on the left (the custom figures tab carries the tutorials menu), quick switches on the right. */
export function NavBar(props: { tab: PanelTab; onSelect: (tab: PanelTab) => void }) {
  const t = useTranslations();
  const highlighted = highlightedTab(props.tab);
  const labels: Record<NavTab, string> = {
    home: t.nav.showcase,
    collection: t.nav.collection,
    customFigures: t.nav.customFigures,
    settings: t.nav.settings,
  };
  return (
    <nav className="flex items-center justify-between gap-4 border-b border-[#E8E0D2] px-6 py-2">
      <div className="flex shrink-0 items-center gap-1">
        {navTabs.map((tab) => {
          const button = (
            <button
              type="button"
              aria-current={highlighted === tab ? "page" : undefined}
              onClick={() => props.onSelect(tab)}
              className={tabClass(highlighted === tab)}
            >
              {labels[tab]}
            </button>
          );
          if (tab !== "customFigures") return <div key={tab}>{button}</div>;
          // The menu shows while the pointer is over the tab or the keyboard focus is inside it.
          return (
            <div key={tab} className="group relative">
              {button}
              <div className="absolute left-0 top-full z-30 hidden pt-1 group-focus-within:block group-hover:block">
                <div className="min-w-[10rem] rounded-xl border border-[#E8E0D2] bg-white p-1 shadow-cozy">
                  <button
                    type="button"
                    onClick={() => props.onSelect("tutorials")}
                    className="block w-full rounded-lg px-3 py-2 text-left text-sm font-bold text-[#25221F] hover:bg-[#E7F5EF]"
                  >
                    {t.nav.tutorials}
                  </button>
                </div>
              </div>
            </div>
          );
        })}
      </div>
      <QuickSwitches />
    </nav>
  );
}
