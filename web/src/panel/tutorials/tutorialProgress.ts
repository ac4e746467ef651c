// Which guides the user finished and which one was open last, kept in the web view's local
// storage. Every call reads the storage afresh so two pages never hold diverging copies.

export const TUTORIAL_PROGRESS_KEY = "vellicor_tutorial_progress_v1";

export interface TutorialProgress {
  /** Guide ids in the order they were marked, without repeats. */
  completed: string[];
  lastOpened: string | null;
}

function emptyProgress(): TutorialProgress {
  return { completed: [], lastOpened: null };
}

export function readTutorialProgress(): TutorialProgress {
  const text = window.localStorage.getItem(TUTORIAL_PROGRESS_KEY);
  let stored: unknown;
  try {
    stored = JSON.parse(text ?? "null");
  } catch {
    return emptyProgress();
  }
  if (stored === null || typeof stored !== "object") return emptyProgress();
  const { completed, lastOpened } = stored as Record<string, unknown>;
  return {
    // Entries are kept as stored; only repeats go, the first occurrence staying in place.
    completed: Array.isArray(completed) ? ([...new Set(completed)] as string[]) : [],
    lastOpened: typeof lastOpened === "string" ? lastOpened : null,
  };
}

export function writeTutorialProgress(progress: TutorialProgress): void {
  window.localStorage.setItem(TUTORIAL_PROGRESS_KEY, JSON.stringify(progress));
}

export function markTutorialOpened(tutorialId: string): TutorialProgress {
  const progress = { ...readTutorialProgress(), lastOpened: tutorialId };
  writeTutorialProgress(progress);
  return progress;
}

export function markTutorialComplete(tutorialId: string): TutorialProgress {
  const current = readTutorialProgress();
  const completed = current.completed.includes(tutorialId)
    ? current.completed
    : [...current.completed, tutorialId];
  const progress = { completed, lastOpened: tutorialId };
  writeTutorialProgress(progress);
  return progress;
}
