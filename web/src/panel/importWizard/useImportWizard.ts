// The import wizard's behaviour: choosing and inspecting a file, staging it, saving it as a
// custom figure, and discarding a staged copy that will not be saved.
import { useCallback, useEffect, useReducer, useRef, useState } from "react";
import { errorText } from "@/shell";
import {
  cancelCustomModelImport,
  importCustomModel,
  inspectCustomModelSource,
  saveCustomFigureMetadata,
  saveCustomFigureThumbnail,
  type PreparedImportResult,
} from "@/state/commands";
import type { DisplayConfig } from "@/state/customFigureRecord";
import {
  importWizardReducer,
  initialImportWizardState,
  type ImportWizardState,
} from "./importWizardReducer";
import {
  defaultImportDisplayConfig,
  isLargeFile,
  proposedFigureName,
  type PreviewSliderKey,
} from "./importRules";
import { pickGlbFile } from "./pickGlbFile";

/** Resolves with the PNG bytes of the preview's current picture. */
export type CaptureThumbnail = () => Promise<Uint8Array>;

export interface ImportWizardCallbacks {
  onClose: () => void;
  /** Awaited after a figure has been saved. */
  onImported: () => Promise<void> | void;
}

export interface ImportWizardController {
  state: ImportWizardState;
  name: string;
  description: string;
  displayConfig: DisplayConfig;
  largeFileConfirmed: boolean;
  previewReady: boolean;
  canCopy: boolean;
  canSave: boolean;
  setName: (name: string) => void;
  setDescription: (description: string) => void;
  setDisplayValue: (key: PreviewSliderKey, value: number) => void;
  setLargeFileConfirmed: (confirmed: boolean) => void;
  chooseFile: () => Promise<void>;
  copyAndPreview: () => Promise<void>;
  save: () => Promise<void>;
  close: () => void;
  onPreviewReady: () => void;
  onPreviewError: (message: string) => void;
  onCaptureReady: (capture: CaptureThumbnail) => void;
}

const ignore = () => {};

export function useImportWizard({
  onClose,
  onImported,
}: ImportWizardCallbacks): ImportWizardController {
  const [state, dispatch] = useReducer(importWizardReducer, initialImportWizardState);
  const [name, setName] = useState("");
  const [description, setDescription] = useState("");
  const [displayConfig, setDisplayConfig] = useState<DisplayConfig>({
    ...defaultImportDisplayConfig,
  });
  const [largeFileConfirmed, setLargeFileConfirmed] = useState(false);
  const [previewReady, setPreviewReady] = useState(false);
  const captureRef = useRef<CaptureThumbnail | null>(null);

  // Kept outside the reducer so that answers settling in the same turn see each other.
  const preparedRef = useRef<PreparedImportResult | null>(null);
  const stepRef = useRef(state.step);
  stepRef.current = state.step;
  const mountedRef = useRef(true);
  const selectionRef = useRef(0);
  // Operations already committed or discarded: never cancelled (again).
  const settledOperations = useRef(new Set<string>());

  const discard = useCallback((prepared: PreparedImportResult) => {
    if (settledOperations.current.has(prepared.operationId)) return;
    settledOperations.current.add(prepared.operationId);
    cancelCustomModelImport(prepared.operationId).catch(ignore);
  }, []);

  useEffect(() => {
    mountedRef.current = true;
    return () => {
      mountedRef.current = false;
      const prepared = preparedRef.current;
      if (prepared !== null && stepRef.current !== "done") discard(prepared);
    };
  }, [discard]);

  const chooseFile = async () => {
    let path: string | null;
    try {
      path = await pickGlbFile();
    } catch (reason) {
      dispatch({ type: "failed", error: errorText(reason) });
      return;
    }
    if (path === null) return;
    // A copy still running belongs to the file chosen before: its answer will be dropped.
    const selection = ++selectionRef.current;
    const staged = preparedRef.current;
    preparedRef.current = null;
    if (staged !== null) discard(staged);
    dispatch({ type: "selected", path });
    setLargeFileConfirmed(false);
    setPreviewReady(false);
    setName(proposedFigureName(path));
    try {
      const inspection = await inspectCustomModelSource(path);
      if (selection === selectionRef.current) dispatch({ type: "inspected", inspection });
    } catch (reason) {
      if (selection === selectionRef.current)
        dispatch({ type: "failed", error: errorText(reason) });
    }
  };

  const { sourcePath, inspection } = state;
  const canCopy =
    sourcePath !== null &&
    inspection !== null &&
    (!isLargeFile(inspection.bytes) || largeFileConfirmed);

  const copyAndPreview = async () => {
    if (!canCopy || sourcePath === null) return;
    const selection = selectionRef.current;
    const stillChosen = () => mountedRef.current && selection === selectionRef.current;
    let result: PreparedImportResult;
    try {
      result = await importCustomModel(sourcePath);
    } catch (reason) {
      if (stillChosen()) dispatch({ type: "failed", error: errorText(reason) });
      return;
    }
    if (!stillChosen()) {
      // The wizard closed, or another file was chosen, while the copy ran: nobody will save
      // this one, and it must not show under the other file's name.
      discard(result);
      return;
    }
    const previous = preparedRef.current;
    preparedRef.current = result;
    if (previous !== null && previous.operationId !== result.operationId) discard(previous);
    setPreviewReady(false);
    dispatch({ type: "prepared", result });
  };

  const canSave =
    state.prepared !== null && previewReady && name.trim() !== "" && state.step !== "saving";

  const save = async () => {
    const prepared = state.prepared;
    if (prepared === null || !previewReady || name.trim() === "") return;
    dispatch({ type: "saving" });
    let recordId: string;
    try {
      const record = await saveCustomFigureMetadata(prepared.operationId, {
        name,
        description,
        displayConfig,
      });
      recordId = record.id;
    } catch (reason) {
      dispatch({ type: "failed", error: errorText(reason) });
      return;
    }
    // Committed: the staging folder is gone, so nothing is left to discard.
    settledOperations.current.add(prepared.operationId);
    const capture = captureRef.current;
    if (capture !== null) {
      try {
        await saveCustomFigureThumbnail(recordId, await capture());
      } catch {
        // the figure stays saved, without a thumbnail
      }
    }
    stepRef.current = "done";
    dispatch({ type: "done" });
    await onImported();
  };

  const close = () => {
    const prepared = preparedRef.current;
    if (prepared !== null) discard(prepared);
    onClose();
  };

  return {
    state,
    name,
    description,
    displayConfig,
    largeFileConfirmed,
    previewReady,
    canCopy,
    canSave,
    setName,
    setDescription,
    setDisplayValue: (key, value) => setDisplayConfig((config) => ({ ...config, [key]: value })),
    setLargeFileConfirmed,
    chooseFile,
    copyAndPreview,
    save,
    close,
    onPreviewReady: useCallback(() => setPreviewReady(true), []),
    onPreviewError: useCallback((message: string) => {
      setPreviewReady(false);
      dispatch({ type: "failed", error: message });
    }, []),
    onCaptureReady: useCallback((capture: CaptureThumbnail) => {
      captureRef.current = capture;
    }, []),
  };
}
