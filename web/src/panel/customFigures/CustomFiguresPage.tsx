import { useEffect, useState } from "react";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { useTranslations } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { revealCustomFigure } from "@/state/commands";
import { CustomFigureCard } from "./CustomFigureCard";
import { EditCustomFigureDialog } from "./EditCustomFigureDialog";
import { LazyImportWizard } from "./LazyImportWizard";
import { deleteCustomFigureAfterConfirmation, displayCustomFigure } from "./customFigureActions";
import { exportCustomFigurePackage } from "./exportCustomFigurePackage";

export interface CustomFiguresPageProps {
  onShowDisplay: () => void;
  onOpenTutorials: () => void;
}

const ignore = () => {};

/** The user's own figures: import, show, edit, reveal, export and delete them. */
export function CustomFiguresPage({ onShowDisplay, onOpenTutorials }: CustomFiguresPageProps) {
  const t = useTranslations().customFigures;
  const figures = useCustomFigureStore((state) => state.figures);
  const status = useCustomFigureStore((state) => state.status);
  const error = useCustomFigureStore((state) => state.error);
  const notice = useCustomFigureStore((state) => state.notice);
  const refresh = useCustomFigureStore((state) => state.refresh);
  const currentPetId = usePetStore((state) => state.currentPet?.id);
  const [wizardOpen, setWizardOpen] = useState(false);
  const [editing, setEditing] = useState<CustomFigureRecord | null>(null);

  useEffect(() => {
    if (status === "idle") void refresh();
  }, [status, refresh]);

  const openWizard = () => setWizardOpen(true);
  const display = (record: CustomFigureRecord) => {
    displayCustomFigure(record);
    onShowDisplay?.();
  };
  const cardLabels = {
    localBadge: t.localBadge,
    display: t.display,
    edit: t.edit,
    reveal: t.reveal,
    export: t.export,
    delete: t.delete,
  };

  return (
    <div className="flex flex-col gap-5" data-page="customFigures">
      <section className="flex flex-col gap-4 rounded-3xl border border-[#EDE6DA] bg-white p-6 shadow-cozy-sm md:flex-row md:items-end md:justify-between">
        <div className="max-w-2xl">
          <p className="text-xs font-bold uppercase tracking-wider text-[#4F9D82]">{t.localOnly}</p>
          <h2 className="mt-1 text-2xl font-bold text-[#25221F]">{t.title}</h2>
          <p className="mt-2 text-sm leading-relaxed text-[#7A7167]">{t.descriptionText}</p>
        </div>
        <div className="flex shrink-0 gap-2">
          <button
            type="button"
            onClick={onOpenTutorials}
            className="rounded-full border border-[#E8E0D2] bg-white px-4 py-2 text-sm font-bold text-[#5F574E] hover:bg-[#F7F2EA]"
          >
            {t.tutorials}
          </button>
          <button
            type="button"
            onClick={openWizard}
            className="rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530]"
          >
            {t.importFigure}
          </button>
        </div>
      </section>

      {error !== null && (
        <div
          role="alert"
          className="flex items-center justify-between gap-3 rounded-2xl border border-[#F3C7C0] bg-[#FFF1EE] px-4 py-3 text-sm text-[#C2412D]"
        >
          <span>{error}</span>
          <button
            type="button"
            onClick={() => void refresh()}
            className="rounded-full bg-white px-3 py-1 text-xs font-bold text-[#C2412D] hover:bg-[#FFE3DD]"
          >
            {t.retry}
          </button>
        </div>
      )}

      {notice !== null && (
        <div
          role="status"
          className="rounded-2xl border border-[#BFDCCD] bg-[#E7F5EF] px-4 py-3 text-sm text-[#17372C]"
        >
          {notice}
        </div>
      )}

      {status === "loading" && figures.length === 0 && (
        <p className="py-10 text-center text-sm text-[#7A7167]">{t.loading}</p>
      )}

      {status !== "loading" && figures.length === 0 && (
        <section className="flex flex-col items-center gap-3 rounded-3xl border border-dashed border-[#CFC7BA] bg-[#FFFBF5] px-6 py-12 text-center">
          <span aria-hidden="true" className="text-3xl text-[#7BC8A8]">
            ✦
          </span>
          <h3 className="text-lg font-bold text-[#25221F]">{t.emptyTitle}</h3>
          <p className="max-w-md text-sm text-[#7A7167]">{t.emptyDescription}</p>
          <button
            type="button"
            onClick={openWizard}
            className="mt-2 rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530]"
          >
            {t.chooseGlb}
          </button>
        </section>
      )}

      {figures.length > 0 && (
        <div className="grid grid-cols-1 gap-4 md:grid-cols-2 xl:grid-cols-3">
          {figures.map((record) => (
            <CustomFigureCard
              key={record.id}
              record={record}
              isDisplayed={record.id === currentPetId}
              labels={cardLabels}
              onDisplay={() => display(record)}
              onEdit={() => setEditing(record)}
              onReveal={() => void revealCustomFigure(record.id).catch(ignore)}
              onExport={() => void exportCustomFigurePackage(record.id, record.name).catch(ignore)}
              onDelete={() => void deleteCustomFigureAfterConfirmation(record, t)}
            />
          ))}
        </div>
      )}

      {wizardOpen && <LazyImportWizard onClose={() => setWizardOpen(false)} onImported={refresh} />}
      {editing !== null && (
        <EditCustomFigureDialog
          record={editing}
          onClose={() => setEditing(null)}
          onSaved={refresh}
        />
      )}
    </div>
  );
}
