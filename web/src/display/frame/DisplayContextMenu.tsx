import type { Point } from "./windowGeometry";

export interface DisplayContextMenuProps {
  position: Point;
  onOpenControlPanel: () => void;
  onHide: () => void;
  onCancel: () => void;
}

export function DisplayContextMenu({
  position,
  onOpenControlPanel,
  onHide,
  onCancel,
}: DisplayContextMenuProps) {
  const item = "block w-full px-3 py-1.5 text-left text-[13px] text-stone-700 hover:bg-emerald-50";
  return (
    <div
      role="menu"
      className="settings-overlay fixed z-50 min-w-[120px] overflow-hidden rounded-lg border border-stone-200 bg-white/95 py-1 shadow-lg"
      style={{ left: position.x, top: position.y }}
      onClick={(e) => e.stopPropagation()}
    >
      <button type="button" role="menuitem" className={item} onClick={onOpenControlPanel}>
        打开控制面板
      </button>
      <button type="button" role="menuitem" className={item} onClick={onHide}>
        隐藏模型窗口
      </button>
      <div className="my-1 h-px bg-stone-200" role="separator" />
      <button type="button" role="menuitem" className={item} onClick={onCancel}>
        取消
      </button>
    </div>
  );
}
