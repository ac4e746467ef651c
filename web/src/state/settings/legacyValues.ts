// Values that earlier versions saved as their defaults, and the marker that says a saved settings
// object has already had them upgraded. Without the marker the loader could not tell an earlier
// default from the same value chosen by the user today, and would take that choice back.
import { isRecord } from "../store/numeric";

/** Written with every save once the loader has run; a settings object without it is upgraded once. */
export const legacyValueUpgradesVersion = 1;

// Single-mode stage heights that earlier versions saved as their default.
const earlierSingleStageOffsetsY = [0.14, 0.17, 0.2, 0.28];
const presentSingleStageOffsetY = 0.12;
// Music settings that an earlier version saved for everyone.
const earlierMusicVolume = 0.18;
// The showcase that an earlier version started with.
const earlierDefaultShowcase = ["kestu1", "kestu2", "kestu4"];

export function needsLegacyValueUpgrades(saved: Record<string, unknown>): boolean {
  const version = saved.legacyValueUpgradesVersion;
  return !(typeof version === "number" && version >= legacyValueUpgradesVersion);
}

export function upgradedStageOffsetY(stageOffsetY: number): number {
  return earlierSingleStageOffsetsY.includes(stageOffsetY)
    ? presentSingleStageOffsetY
    : stageOffsetY;
}

export function isEarlierDefaultMusic(saved: unknown): boolean {
  return (
    isRecord(saved) &&
    saved.backgroundMusicVolume === earlierMusicVolume &&
    saved.backgroundMusicPlayMode === "sequential"
  );
}

export function isEarlierDefaultShowcase(ids: readonly string[]): boolean {
  return (
    ids.length === earlierDefaultShowcase.length &&
    ids.every((id, i) => id === earlierDefaultShowcase[i])
  );
}
