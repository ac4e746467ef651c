import { useTranslations } from "@/state/i18n";

/** Asks before ending the application; a click beside the panel cancels. */
export function ExitConfirmDialog(props: { onCancel: () => void; onConfirm: () => void }) {
  const t = useTranslations();
  return (
    <div
      role="dialog"
      aria-modal="true"
      aria-labelledby="exit-confirm-title"
      onClick={props.onCancel}
      className="fixed inset-0 z-50 flex items-center justify-center bg-[#25221F]/40 p-6"
    >
      <div
        onClick={(event) => event.stopPropagation()}
        className="w-full max-w-sm rounded-2xl border border-[#E8E0D2] bg-[#FFFBF5] p-6 shadow-cozy"
      >
        <h2 id="exit-confirm-title" className="text-lg font-bold text-[#25221F]">
          {t.exit.title}
        </h2>
        <p className="mt-2 text-sm leading-relaxed text-[#7A7A7A]">{t.exit.description}</p>
        <div className="mt-6 flex justify-end gap-3">
          <button
            type="button"
            onClick={props.onCancel}
            className="rounded-xl border border-[#E8E0D2] bg-white px-4 py-2 text-sm font-bold text-[#25221F] hover:bg-[#F1EAE0]"
          >
            {t.actions.cancel}
          </button>
          <button
            type="button"
            onClick={props.onConfirm}
            className="rounded-xl bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3632]"
          >
            {t.actions.confirmExit}
          </button>
        </div>
      </div>
    </div>
  );
}
