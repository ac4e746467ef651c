import { useEffect } from "react";
import { usePetStore } from "@/state/store";
import { stageOffsetMigrationTarget } from "@/state/settingsPersistence";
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
      store.setStageOffset(target.stageOffsetX, target.stageOffsetY);
      store.completeStageOffsetMigration();
    } else if ((version ?? 0) < 1) {
      store.completeStageOffsetMigration();
    }
  }, [mode, stageOffsetX, stageOffsetY, version]);
}
