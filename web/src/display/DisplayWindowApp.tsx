import { useEffect } from "react";
import { usePetStore } from "@/state/store";
import { useSettingsSync } from "@/state/settingsSync";
import { FigureScene } from "./stage/FigureScene";
import { effectiveDisplayMode } from "./stage/camera";
import { modelUrlCache } from "./figure/modelUrlCache";
import { SceneErrorBoundary } from "./frame/SceneErrorBoundary";
import { DisplayContextMenu } from "./frame/DisplayContextMenu";
import { useWindowPlacement } from "./frame/useWindowPlacement";
import { useWindowDrag } from "./frame/useWindowDrag";
import { useDisplayContextMenu } from "./frame/useDisplayContextMenu";
import { useStageOffsetMigration } from "./frame/useStageOffsetMigration";
import { exposeInteractionCounts } from "./frame/interactionCount";

export { prefetchDisplayedFigure } from "./figure/figurePrefetch";

/** The display window: the transparent stage, its placement, dragging and context menu. */
export default function DisplayWindowApp() {
  const displayMode = usePetStore((s) => s.displayMode);
  const showcaseIds = usePetStore((s) => s.showcasePetIds);
  const singleFactor = usePetStore((s) => s.singleWindowSize);
  const showcaseFactor = usePetStore((s) => s.showcaseWindowSize);
  const interact = usePetStore((s) => s.interact);
  const pet = usePetStore((s) => s.currentPet);
  const nonce = usePetStore((s) => s.modelLoadNonce);
  const mode = effectiveDisplayMode(displayMode, showcaseIds);

  const { handle, savePosition } = useWindowPlacement(mode, singleFactor, showcaseFactor);
  const menu = useDisplayContextMenu(handle);
  useStageOffsetMigration(mode);
  useEffect(() => {
    const clear = () => modelUrlCache.clear();
    window.addEventListener("beforeunload", clear);
    return () => window.removeEventListener("beforeunload", clear);
  }, []);
  useWindowDrag(mode, interact, handle, savePosition);
  useEffect(exposeInteractionCounts, []);
  useSettingsSync();

  const resetKey = [pet?.id ?? "", pet?.modelPath ?? "", nonce].join(":");
  return (
    <div className="relative h-screen w-screen select-none overflow-hidden bg-transparent">
      <div id="pet-scene-container" className="h-full w-full">
        <SceneErrorBoundary resetKey={resetKey}>
          <FigureScene />
        </SceneErrorBoundary>
      </div>
      {menu.position && (
        <DisplayContextMenu
          position={menu.position}
          onOpenControlPanel={menu.openControlPanel}
          onHide={menu.hideDisplayWindow}
          onCancel={menu.close}
        />
      )}
    </div>
  );
}
