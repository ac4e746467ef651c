// The control panel: header, navigation with quick switches, series bar, notice, the current tab's
// page, footer and the exit confirmation. It decides when the display window is shown.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from "react";
import { AboutPage } from "@/panel/about/AboutPage";
import { ShowcaseComposerPage } from "@/panel/composer/ShowcaseComposerPage";
import { CustomFiguresPage } from "@/panel/customFigures/CustomFiguresPage";
import { LibraryPage } from "@/panel/library/LibraryPage";
import { seriesCounts, type SeriesKey } from "@/panel/library/series";
import { BackgroundMusicPlayer } from "@/panel/music/BackgroundMusicPlayer";
import { SettingsPage } from "@/panel/settings/SettingsPage";
import { TutorialsPage } from "@/panel/tutorials/TutorialsPage";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { useTranslations } from "@/state/i18n";
import { useSettingsSync } from "@/state/settingsSync";
import { usePetStore } from "@/state/store";
import { AppHeader } from "./frame/AppHeader";
import {
  exitApplication,
  prepareShowcase,
  prepareSingleFigure,
  showDisplay,
  showDisplayAtStart,
} from "./frame/displayActions";
import { ExitConfirmDialog } from "./frame/ExitConfirmDialog";
import { NavBar } from "./frame/NavBar";
import { NoticeBar } from "./frame/NoticeBar";
import type { PanelTab } from "./frame/panelTabs";
import { SeriesBar } from "./frame/SeriesBar";
import { useInitialShow } from "./frame/useInitialShow";
import { useShownOnce } from "./frame/useShownOnce";

const showDisplayWindow = () => void showDisplay();
const showDisplayOnStart = () => void showDisplayAtStart();

export function ControlPanel() {
  const t = useTranslations();
  const [tab, setTab] = useState<PanelTab>("home");
  const [activeSeries, setActiveSeries] = useState<SeriesKey>("kestu");
  const [exitOpen, setExitOpen] = useState(false);
  const language = usePetStore((state) => state.language);
  const notice = useCustomFigureStore((state) => state.notice);
  const setNotice = useCustomFigureStore((state) => state.setNotice);
  const customCount = useCustomFigureStore((state) => state.figures.length);
  const seriesEntries = useMemo(() => seriesCounts(language, customCount), [language, customCount]);

  useSettingsSync();
  useInitialShow(showDisplayOnStart);
  const shown = useShownOnce();

  // The content area outlives its pages: a newly opened tab starts at its top, not where the
  // last one was scrolled to (a series opened from the bar scrolls there after this).
  const contentRef = useRef<HTMLElement>(null);
  useLayoutEffect(() => {
    if (contentRef.current) contentRef.current.scrollTop = 0;
  }, [tab]);

  const showShowcase = () => {
    prepareShowcase();
    setTab("home");
    showDisplayWindow();
  };
  const showFigure = () => {
    prepareSingleFigure();
    setTab("collection");
    showDisplayWindow();
  };
  const openSeries = (key: SeriesKey) => {
    setTab("collection");
    setActiveSeries(key);
    // The library page exists by the next frame when it was not shown yet.
    requestAnimationFrame(() => {
      document
        .getElementById(`figure-series-${key}`)
        ?.scrollIntoView({ behavior: "smooth", block: "start" });
    });
  };
  const confirmExit = () => {
    setExitOpen(false);
    void exitApplication();
  };
  const openTutorials = useCallback(() => setTab("tutorials"), []);
  const openAbout = useCallback(() => setTab("about"), []);

  // Hidden since the start (display mode), the panel only plays its music until it first comes
  // up; the player stays in the same place of the tree, so showing the panel never restarts it.
  return (
    <>
      {shown && (
        <div className="flex h-full w-full flex-col bg-[#FFFBF5] text-[#25221F]">
          <AppHeader
            onShowShowcase={showShowcase}
            onShowFigure={showFigure}
            onExit={() => setExitOpen(true)}
          />
          <NavBar tab={tab} onSelect={setTab} />
          {tab === "collection" && (
            <SeriesBar entries={seriesEntries} active={activeSeries} onOpen={openSeries} />
          )}
          {notice !== null && (
            <NoticeBar notice={notice} language={language} onDismiss={() => setNotice(null)} />
          )}
          <main ref={contentRef} className="min-h-0 flex-1 overflow-y-auto px-6 py-6">
            {tab === "home" && (
              <div className="mx-auto w-full max-w-[56rem]">
                <ShowcaseComposerPage />
              </div>
            )}
            {tab === "collection" && (
              <div className="mx-auto w-full max-w-[64rem]">
                <LibraryPage
                  onShowDisplay={showDisplayWindow}
                  onActiveSeriesChange={setActiveSeries}
                />
              </div>
            )}
            {tab === "customFigures" && (
              <CustomFiguresPage
                onShowDisplay={showDisplayWindow}
                onOpenTutorials={openTutorials}
              />
            )}
            {tab === "settings" && <SettingsPage onOpenAbout={openAbout} />}
            {tab === "tutorials" && <TutorialsPage />}
            {tab === "about" && <AboutPage />}
          </main>
          <footer className="border-t border-[#E8E0D2] px-6 py-3 text-center text-xs text-[#9A9A9A]">
            {t.footer}
          </footer>
          {exitOpen && (
            <ExitConfirmDialog onCancel={() => setExitOpen(false)} onConfirm={confirmExit} />
          )}
        </div>
      )}
      <BackgroundMusicPlayer />
    </>
  );
}
