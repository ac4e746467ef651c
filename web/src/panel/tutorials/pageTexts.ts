import type { Language } from "@/state/i18n";

// The page's own few texts, picked by the language directly rather than from the dictionary.
const texts = {
  en: {
    overline: "Offline · Bilingual",
    heading: "Custom Figure Tutorials",
    note: "These guides submit no generation jobs and require no API key.",
    markComplete: "Mark Complete",
    completed: "Completed",
  },
  zh: {
    overline: "离线 · 中英双语",
    heading: "自定义手办图文教程",
    note: "教程不会提交生成任务，也不需要任何 API 密钥。",
    markComplete: "标记为已完成",
    completed: "已完成",
  },
} as const;

export type TutorialPageTexts = (typeof texts)[Language];

export function tutorialPageTexts(language: Language): TutorialPageTexts {
  return language === "zh" ? texts.zh : texts.en;
}
