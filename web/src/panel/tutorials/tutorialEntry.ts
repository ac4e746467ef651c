/** One step of a guide: a paragraph, an illustration and three short checks. */
export interface TutorialStep {
  id: string;
  title: string;
  body: string;
  /** Address of an illustration embedded with the page. */
  image: string;
  imageAlt: string;
  checks: readonly [string, string, string];
}

/** One offline guide; the English and Chinese lists share ids, order, steps and images. */
export interface TutorialEntry {
  id: string;
  title: string;
  summary: string;
  /** A display text such as "About 6 minutes". */
  duration: string;
  steps: readonly [TutorialStep, TutorialStep];
}
