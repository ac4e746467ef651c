import type { TutorialEntry } from "./tutorialEntry";

// One guide in the side column; the shown guide's card is highlighted.
export function TutorialCard(props: {
  tutorial: TutorialEntry;
  active: boolean;
  completed: boolean;
  onChoose: () => void;
}) {
  const { tutorial, active, completed, onChoose } = props;
  return (
    <button
      type="button"
      aria-current={active ? "true" : undefined}
      data-tutorial-id={tutorial.id}
      onClick={onChoose}
      className={`w-full rounded-2xl border p-4 text-left transition-colors ${
        active
          ? "border-[#7BC8A8] bg-[#E7F5EF] shadow-cozy-sm"
          : "border-[#E8E0D2] bg-white hover:border-[#BFDCCD] hover:bg-[#F3FBF8]"
      }`}
    >
      <span className="flex items-start justify-between gap-3">
        <span className="font-bold text-[#25221F]">{tutorial.title}</span>
        {completed && (
          <span
            data-testid="tutorial-completed-badge"
            className="flex h-6 w-6 shrink-0 items-center justify-center rounded-full bg-[#7BC8A8] text-xs font-bold text-white"
          >
            ✓
          </span>
        )}
      </span>
      <span className="mt-1 block text-sm text-[#6B645C]">{tutorial.summary}</span>
      <span className="mt-2 block text-xs font-semibold text-[#4F9D82]">{tutorial.duration}</span>
    </button>
  );
}
