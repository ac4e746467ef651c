import type { Language } from "@/state/i18n";

/** The dismiss button's texts; fixed here rather than in the dictionary. */
export function noticeDismissTexts(language: Language): { text: string; label: string } {
  return language === "zh"
    ? { text: "知道了", label: "关闭提示" }
    : { text: "Dismiss", label: "Dismiss notice" };
}

/** The custom-figure store's notice with a button that clears it. */
export function NoticeBar(props: { notice: string; language: Language; onDismiss: () => void }) {
  const dismiss = noticeDismissTexts(props.language);
  return (
    <div
      role="status"
      className="flex items-center justify-between gap-4 border-b border-[#BFDCCD] bg-[#F3FBF8] px-6 py-2 text-sm text-[#17372C]"
    >
      <span>{props.notice}</span>
      <button
        type="button"
        aria-label={dismiss.label}
        onClick={props.onDismiss}
        className="shrink-0 rounded-lg border border-[#BFDCCD] bg-white px-3 py-1 text-xs font-bold text-[#4F9D82] hover:bg-[#E7F5EF]"
      >
        {dismiss.text}
      </button>
    </div>
  );
}
