// The import wizard's progress: which step it stands at and what the host has answered so far.
import type { CustomGlbInspection, PreparedImportResult } from "@/state/commands";

export type ImportWizardStep = "select" | "inspect" | "preview" | "saving" | "done" | "error";

export interface ImportWizardState {
  step: ImportWizardStep;
  sourcePath: string | null;
  inspection: CustomGlbInspection | null;
  prepared: PreparedImportResult | null;
  error: string | null;
}

export type ImportWizardAction =
  | { type: "selected"; path: string }
  | { type: "inspected"; inspection: CustomGlbInspection }
  | { type: "prepared"; result: PreparedImportResult }
  | { type: "saving" }
  | { type: "done" }
  | { type: "failed"; error: string };

export const initialImportWizardState: ImportWizardState = {
  step: "select",
  sourcePath: null,
  inspection: null,
  prepared: null,
  error: null,
};

export function importWizardReducer(
  state: ImportWizardState,
  action: ImportWizardAction,
): ImportWizardState {
  switch (action.type) {
    case "selected":
      return { ...initialImportWizardState, step: "inspect", sourcePath: action.path };
    case "inspected":
      return { ...state, inspection: action.inspection, step: "inspect", error: null };
    case "prepared":
      return { ...state, prepared: action.result, step: "preview", error: null };
    case "saving":
      return { ...state, step: "saving", error: null };
    case "done":
      return { ...state, step: "done", error: null };
    case "failed":
      return { ...state, step: "error", error: action.error };
  }
}
