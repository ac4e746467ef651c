import { useTranslations } from "@/state/i18n";
import { InspectionSummary } from "./InspectionSummary";
import { ModelPreviewCanvas } from "./ModelPreviewCanvas";
import { PreviewForm } from "./PreviewForm";
import { useImportWizard, type ImportWizardCallbacks } from "./useImportWizard";

export type ImportWizardProps = ImportWizardCallbacks;

const darkButton =
  "rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530] disabled:cursor-not-allowed disabled:opacity-50";

/** The dialog that turns a GLB file of the user's into a custom figure. */
export function ImportWizard(props: ImportWizardProps) {
  const t = useTranslations().customFigures;
  const wizard = useImportWizard(props);
  const { state } = wizard;
  const staged = state.prepared !== null;
  const done = state.step === "done";

  return (
    // Clicks outside the panel and the Escape key leave the wizard open on purpose.
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/40 p-4">
      <div
        role="dialog"
        aria-modal="true"
        aria-labelledby="import-wizard-title"
        className="flex max-h-[92vh] w-full max-w-4xl flex-col gap-4 overflow-y-auto rounded-3xl bg-white p-6 shadow-cozy"
      >
        <header className="flex items-start justify-between gap-4">
          <div>
            <p className="text-xs font-bold uppercase tracking-wider text-[#4F9D82]">
              {t.localOnly}
            </p>
            <h2 id="import-wizard-title" className="mt-1 text-xl font-bold text-[#25221F]">
              {t.importTitle}
            </h2>
            <p className="mt-1 text-sm text-[#7A7167]">{t.importDescription}</p>
          </div>
          <button
            type="button"
            onClick={wizard.close}
            className="shrink-0 rounded-full border border-[#E8E0D2] px-3 py-1.5 text-sm font-bold text-[#5F574E] hover:bg-[#F7F2EA]"
          >
            {t.close}
          </button>
        </header>

        {!staged && (
          <div className="flex flex-wrap items-center gap-3">
            <button type="button" onClick={() => void wizard.chooseFile()} className={darkButton}>
              {state.sourcePath === null ? t.chooseGlb : t.chooseAnother}
            </button>
            {state.sourcePath !== null && (
              <code className="break-all text-xs text-[#7A7167]">{state.sourcePath}</code>
            )}
          </div>
        )}

        {!staged && state.inspection !== null && (
          <InspectionSummary
            inspection={state.inspection}
            texts={t}
            largeFileConfirmed={wizard.largeFileConfirmed}
            onLargeFileConfirmedChange={wizard.setLargeFileConfirmed}
            canCopy={wizard.canCopy}
            onCopy={() => void wizard.copyAndPreview()}
          />
        )}

        {state.prepared !== null && !done && (
          <div className="grid gap-5 md:grid-cols-2">
            <div className="h-[360px] overflow-hidden rounded-2xl bg-[#F7F2EA]">
              <ModelPreviewCanvas
                modelPath={state.prepared.stagingModelPath}
                displayConfig={wizard.displayConfig}
                onPreviewReady={wizard.onPreviewReady}
                onPreviewError={wizard.onPreviewError}
                onCaptureReady={wizard.onCaptureReady}
              />
            </div>
            <PreviewForm
              texts={t}
              name={wizard.name}
              description={wizard.description}
              displayConfig={wizard.displayConfig}
              previewReady={wizard.previewReady}
              saving={state.step === "saving"}
              canSave={wizard.canSave}
              onNameChange={wizard.setName}
              onDescriptionChange={wizard.setDescription}
              onDisplayValueChange={wizard.setDisplayValue}
              onSave={() => void wizard.save()}
            />
          </div>
        )}

        {state.error !== null && (
          <div
            role="alert"
            className="rounded-2xl border border-[#F3C7C0] bg-[#FFF1EE] px-4 py-3 text-sm text-[#C2412D]"
          >
            <p className="font-bold">{t.importFailed}</p>
            <p className="mt-1 break-words">{state.error}</p>
          </div>
        )}

        {done && (
          <section className="flex flex-col items-start gap-2 rounded-2xl border border-[#BFDCCD] bg-[#E7F5EF] p-5">
            <h3 className="text-lg font-bold text-[#17372C]">{t.importComplete}</h3>
            <p className="text-sm text-[#17372C]">{t.importCompleteDescription}</p>
            <button type="button" onClick={props.onClose} className={`${darkButton} mt-2`}>
              {t.done}
            </button>
          </section>
        )}
      </div>
    </div>
  );
}
