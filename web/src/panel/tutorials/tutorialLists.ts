import type { Language } from "@/state/i18n";
import type { TutorialEntry } from "./tutorialEntry";
import { tutorialsEn } from "./tutorialsEn";
import { tutorialsZh } from "./tutorialsZh";

/** The guides in the store's language. */
export function tutorialsFor(language: Language): readonly TutorialEntry[] {
  return language === "zh" ? tutorialsZh : tutorialsEn;
}

/**
 * The guide to show: the chosen one when the list has it, else the first. Ids are shared by both
 * lists, so a language switch keeps the same guide.
 */
export function shownTutorial(
  list: readonly TutorialEntry[],
  chosenId: string | null | undefined,
): TutorialEntry {
  const first = list[0];
  if (!first) throw new Error("the tutorial list is empty");
  return list.find((entry) => entry.id === chosenId) ?? first;
}
