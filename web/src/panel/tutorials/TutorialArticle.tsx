import type { TutorialPageTexts } from "./pageTexts";
import type { TutorialEntry, TutorialStep } from "./tutorialEntry";

/** The article takes the keyboard focus after a guide is chosen from the list. */
export const TUTORIAL_ARTICLE_ID = "tutorial-article";

// The shown guide: its steps with illustrations and checks, and the completion button.
export function TutorialArticle(props: {
  tutorial: TutorialEntry;
  completed: boolean;
  texts: TutorialPageTexts;
  onComplete: () => void;
}) {
  const { tutorial, completed, texts, onComplete } = props;
  return (
    <article
      id={TUTORIAL_ARTICLE_ID}
      tabIndex={-1}
      aria-labelledby="tutorial-article-title"
      className="min-w-0 rounded-3xl border border-[#E8E0D2] bg-white p-6 shadow-cozy-sm outline-none focus-visible:ring-2 focus-visible:ring-[#7BC8A8]"
    >
      <p className="text-xs font-bold uppercase tracking-[0.16em] text-[#4F9D82]">
        {tutorial.duration}
      </p>
      <h2 id="tutorial-article-title" className="mt-2 text-2xl font-extrabold text-[#25221F]">
        {tutorial.title}
      </h2>
      <p className="mt-2 text-[#6B645C]">{tutorial.summary}</p>
      {tutorial.steps.map((step, index) => (
        <StepSection key={step.id} step={step} number={index + 1} />
      ))}
      <button
        type="button"
        onClick={onComplete}
        className={`mt-8 rounded-full px-6 py-2.5 font-bold transition-colors ${
          completed
            ? "border border-[#7BC8A8] bg-[#E7F5EF] text-[#4F9D82]"
            : "bg-[#7BC8A8] text-white hover:bg-[#5BAE92]"
        }`}
      >
        {completed ? texts.completed : texts.markComplete}
      </button>
    </article>
  );
}

function StepSection({ step, number }: { step: TutorialStep; number: number }) {
  return (
    <section data-step-id={step.id} className="mt-8">
      <h3 className="flex items-center gap-3 text-lg font-bold text-[#25221F]">
        <span className="flex h-8 w-8 shrink-0 items-center justify-center rounded-full bg-[#7BC8A8] text-sm text-white">
          {number}
        </span>
        {step.title}
      </h3>
      <img
        src={step.image}
        alt={step.imageAlt}
        className="mt-4 w-full rounded-2xl border border-[#E8E0D2]"
      />
      <p className="mt-4 leading-relaxed text-[#4A4540]">{step.body}</p>
      <ul className="mt-4 grid gap-2 md:grid-cols-3">
        {step.checks.map((check) => (
          <li
            key={check}
            className="rounded-xl bg-[#F3FBF8] px-3 py-2 text-sm font-semibold text-[#4F9D82]"
          >
            {`✓ ${check}`}
          </li>
        ))}
      </ul>
    </section>
  );
}
