import { useState } from "react";
import { errorText } from "@/shell";
import { updateCustomFigureMetadata } from "@/state/commands";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useTranslations } from "@/state/i18n";

export interface EditCustomFigureDialogProps {
  record: CustomFigureRecord;
  onClose: () => void;
  /** Awaited after a successful update, before the dialog closes. */
  onSaved: () => Promise<void> | void;
}

const fieldClass =
  "w-full rounded-2xl border border-[#E8E0D2] bg-[#FFFBF5] px-3 py-2 text-sm text-[#25221F] outline-none focus:border-[#7BC8A8]";

/** Name and description of a custom figure; its display configuration goes back unchanged. */
export function EditCustomFigureDialog({ record, onClose, onSaved }: EditCustomFigureDialogProps) {
  const t = useTranslations().customFigures;
  const [name, setName] = useState(record.name);
  const [description, setDescription] = useState(record.description);
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const save = async () => {
    setSaving(true);
    setError(null);
    try {
      await updateCustomFigureMetadata(record.id, {
        name,
        description,
        displayConfig: record.displayConfig,
      });
      await onSaved();
      onClose();
    } catch (reason) {
      setError(errorText(reason));
    } finally {
      setSaving(false);
    }
  };

  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="edit-custom-figure-title"
        className="w-full max-w-lg rounded-3xl bg-white p-6 shadow-cozy"
      >
        <h2 id="edit-custom-figure-title" className="text-lg font-bold text-[#25221F]">
          {t.editTitle}
        </h2>
        <label className="mt-4 block text-sm font-bold text-[#5F574E]">
          {t.name}
          <input
            className={`${fieldClass} mt-1`}
            value={name}
            maxLength={80}
            onChange={(event) => setName(event.target.value)}
          />
        </label>
        <label className="mt-3 block text-sm font-bold text-[#5F574E]">
          {t.description}
          <textarea
            className={`${fieldClass} mt-1 min-h-[6rem] resize-y`}
            value={description}
            maxLength={1000}
            onChange={(event) => setDescription(event.target.value)}
          />
        </label>
        {error !== null && (
          <p role="alert" className="mt-3 text-sm text-[#C2412D]">
            {error}
          </p>
        )}
        <div className="mt-5 flex justify-end gap-2">
          <button
            type="button"
            onClick={onClose}
            className="rounded-full border border-[#E8E0D2] px-4 py-2 text-sm font-bold text-[#5F574E] hover:bg-[#F7F2EA]"
          >
            {t.close}
          </button>
          <button
            type="button"
            onClick={() => void save()}
            disabled={saving || name.trim() === ""}
            className="rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530] disabled:cursor-not-allowed disabled:opacity-50"
          >
            {saving ? t.saving : t.saveChanges}
          </button>
        </div>
      </div>
    </div>
  );
}
