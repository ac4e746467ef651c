import { useEffect } from "react";
import { usePetStore } from "@/state/store";
import { stageOffsetMigrationTarget, upgradedStageOffsetY } from "@/state/settingsPersistence";
import type { EffectiveMode } from "../stage/camera";

/** Moves stage offsets saved by earlier releases to the current defaults, once. */
export function useStageOffsetMigration(mode: EffectiveMode) {
  const stageOffsetX = usePetStore((s) => s.stageOffsetX);
  const stageOffsetY = usePetStore((s) => s.stageOffsetY);
  const version = usePetStore((s) => s.stageOffsetMigrationVersion);
  useEffect(() => {
    const store = usePetStore.getState();
    const target = stageOffsetMigrationTarget(mode, { stageOffsetX, stageOffsetY }, version);
    if (target) {
      // The single-mode target is itself one of the earlier default heights, which the loader turns
      // into the present one only in settings it has not upgraded yet: this upgrade ends there at once.
      store.setStageOffset(target.stageOffsetX, upgradedStageOffsetY(target.stageOffsetY));
      store.completeStageOffsetMigration();
    } else if ((version ?? 0) < 1) {
      store.completeStageOffsetMigration();
    }
  }, [mode, stageOffsetX, stageOffsetY, version]);
}
