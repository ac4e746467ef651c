// Rules for settings saved by earlier versions, and the lost custom figure.
import { hasPetRecord } from "../registry";
import { isRecord } from "../store/numeric";

export interface StageOffsets {
  stageOffsetX: number;
  stageOffsetY: number;
}

// Stage offsets that earlier versions used as their defaults.
const earlierDefaultOffsets: readonly (readonly [number, number])[] = [
  [0, 0.22],
  [0, 0.36],
  [0, 0.18],
  [0, 0.15],
  [0.08, 0.06],
  [0, 0.04],
  [-0.08, 0.02],
  [-0.08, 0.14],
];
const offsetTolerance = 0.03;

/**
 * New stage offsets for offsets that still hold an earlier default, or null when the migration has
 * run (version 1 or more) or the offsets are the user's own.
 */
export function stageOffsetMigrationTarget(
  displayMode: string,
  offsets: StageOffsets,
  migrationVersion = 0,
): StageOffsets | null {
  if (migrationVersion >= 1) return null;
  const matches = earlierDefaultOffsets.some(
    ([x, y]) =>
      Math.abs(offsets.stageOffsetX - x) < offsetTolerance &&
      Math.abs(offsets.stageOffsetY - y) < offsetTolerance,
  );
  if (!matches) return null;
  return displayMode === "showcase"
    ? { stageOffsetX: 0, stageOffsetY: 0.04 }
    : { stageOffsetX: 0, stageOffsetY: 0.14 };
}

/** The id of a saved custom current figure that the registry no longer knows. */
export function findLostCustomFigureId(saved: unknown): string | undefined {
  if (!isRecord(saved) || !isRecord(saved.currentPet)) return undefined;
  const { id, sourceKind } = saved.currentPet;
  if (typeof id !== "string" || !id.startsWith("user-")) return undefined;
  if (sourceKind !== undefined && sourceKind !== "custom") return undefined;
  return hasPetRecord(id) ? undefined : id;
}

export function lostCustomFigureNotice(language: unknown): string {
  return language === "zh"
    ? "之前显示的本地手办文件已丢失或损坏，桌面展示已安全恢复为内置默认手办。你可以重新导入原始 GLB。"
    : "The previously displayed local figure is missing or damaged. The desktop display safely returned to the bundled default, and you can import the original GLB again.";
}
