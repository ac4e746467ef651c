import { useEffect, useState } from "react";
import { usePetStore } from "@/state/store/usePetStore";
import { tutorialPageTexts } from "./pageTexts";
import { TutorialArticle, TUTORIAL_ARTICLE_ID } from "./TutorialArticle";
import { TutorialCard } from "./TutorialCard";
import { shownTutorial, tutorialsFor } from "./tutorialLists";
import {
  markTutorialComplete,
  markTutorialOpened,
  readTutorialProgress,
  type TutorialProgress,
} from "./tutorialProgress";

// The tutorials page (the "tutorials" tab): the guide list beside the shown guide.
export function TutorialsPage({ initialTutorialId }: { initialTutorialId?: string }) {
  const language = usePetStore((state) => state.language);
  const [progress, setProgress] = useState<TutorialProgress>(readTutorialProgress);
  const [chosenId, setChosenId] = useState<string | null>(
    () => initialTutorialId ?? progress.lastOpened,
  );
  const tutorials = tutorialsFor(language);
  const shown = shownTutorial(tutorials, chosenId);
  const texts = tutorialPageTexts(language);

  // Opening a guide, the first one shown included, records it as the last opened.
  useEffect(() => {
    setProgress(markTutorialOpened(shown.id));
  }, [shown.id]);

  const choose = (id: string) => {
    setChosenId(id);
    requestAnimationFrame(() => document.getElementById(TUTORIAL_ARTICLE_ID)?.focus());
  };

  return (
    <div
      data-page="tutorials"
      className="mx-auto grid w-full max-w-[72rem] gap-6 p-6 lg:grid-cols-[320px_minmax(0,1fr)] lg:items-start"
    >
      <aside className="flex flex-col gap-4">
        <div className="rounded-3xl border border-[#E8E0D2] bg-white p-5 shadow-cozy-sm">
          <p className="text-xs font-bold uppercase tracking-[0.16em] text-[#4F9D82]">
            {texts.overline}
          </p>
          <h1 className="mt-2 text-2xl font-extrabold text-[#25221F]">{texts.heading}</h1>
          <p className="mt-2 text-sm text-[#6B645C]">{texts.note}</p>
        </div>
        <ul className="flex flex-col gap-3">
          {tutorials.map((tutorial) => (
            <li key={tutorial.id}>
              <TutorialCard
                tutorial={tutorial}
                active={tutorial.id === shown.id}
                completed={progress.completed.includes(tutorial.id)}
                onChoose={() => choose(tutorial.id)}
              />
            </li>
          ))}
        </ul>
      </aside>
      <TutorialArticle
        tutorial={shown}
        completed={progress.completed.includes(shown.id)}
        texts={texts}
        onComplete={() => setProgress(markTutorialComplete(shown.id))}
      />
    </div>
  );
}
