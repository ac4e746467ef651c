import { lazy, Suspense } from "react";
import type { ImportWizardProps } from "@/panel/importWizard/ImportWizard";

// The wizard's preview brings three.js and its React renderer; the control panel loads it only
// when the user opens the wizard.
const ImportWizard = lazy(() =>
  import("@/panel/importWizard/ImportWizard").then((module) => ({ default: module.ImportWizard })),
);

export function LazyImportWizard(props: ImportWizardProps) {
  return (
    <Suspense fallback={null}>
      <ImportWizard {...props} />
    </Suspense>
  );
}
