import { describe, expect, it } from "vitest";
import type { CustomGlbInspection, PreparedImportResult } from "@/state/commands";
import {
  importWizardReducer,
  initialImportWizardState,
  type ImportWizardState,
} from "./importWizardReducer";
import {
  isLargeFile,
  largeFileThresholdBytes,
  proposedFigureName,
  sizeInMiB,
  sliderValueText,
} from "./importRules";

const inspection = { classification: "ready", bytes: 10 } as CustomGlbInspection;
const prepared = { operationId: "op-1" } as PreparedImportResult;
const staged: ImportWizardState = {
  step: "preview",
  sourcePath: "/a.glb",
  inspection,
  prepared,
  error: "old",
};

describe("importWizardReducer", () => {
  it.each<
    [string, ImportWizardState, Parameters<typeof importWizardReducer>[1], ImportWizardState]
  >([
    [
      "selected starts over at inspect",
      staged,
      { type: "selected", path: "/b.glb" },
      { ...initialImportWizardState, step: "inspect", sourcePath: "/b.glb" },
    ],
    [
      "inspected keeps the path and clears the error",
      { ...initialImportWizardState, step: "error", sourcePath: "/a.glb", error: "x" },
      { type: "inspected", inspection },
      { ...initialImportWizardState, step: "inspect", sourcePath: "/a.glb", inspection },
    ],
    [
      "prepared moves to preview",
      { ...staged, step: "error", prepared: null },
      { type: "prepared", result: prepared },
      { ...staged, step: "preview", error: null },
    ],
    ["saving", staged, { type: "saving" }, { ...staged, step: "saving", error: null }],
    ["done", staged, { type: "done" }, { ...staged, step: "done", error: null }],
    [
      "failed keeps path, inspection and staged import",
      staged,
      { type: "failed", error: "Disk full" },
      { ...staged, step: "error", error: "Disk full" },
    ],
  ])("%s", (_, before, action, after) => {
    expect(importWizardReducer(before, action)).toEqual(after);
  });
});

describe("import rules", () => {
  it.each([
    ["/home/me/Robot.GLB", "Robot"],
    ["C:\\models\\dragon.glb", "dragon"],
    ["/x/figure.glb.glb", "figure.glb"],
    ["/x/no-extension", "no-extension"],
    [`/x/${"a".repeat(100)}.glb`, "a".repeat(80)],
    // the cut counts UTF-16 units, as the name field does
    [`/x/${"😀".repeat(41)}.glb`, "😀".repeat(40)],
  ])("proposes a name for %s", (path, name) => {
    expect(proposedFigureName(path)).toBe(name);
  });

  it("asks for confirmation only above 150 MiB", () => {
    expect(largeFileThresholdBytes).toBe(157_286_400);
    expect(isLargeFile(157_286_400)).toBe(false);
    expect(isLargeFile(157_286_401)).toBe(true);
  });

  it("formats sizes and slider values", () => {
    expect(sizeInMiB(157_286_400)).toBe("150.0 MiB");
    expect(sizeInMiB(1_572_864)).toBe("1.5 MiB");
    expect(sliderValueText(1.05)).toBe("1.05");
    expect(sliderValueText(-3.14)).toBe("-3.14");
    expect(sliderValueText(undefined)).toBe("0.00");
  });
});
