import { windowKindFromPath } from "./windowKind";

// The control panel's loading text. A page whose path does not name the panel may be the
// transparent display window, which shows nothing until its own code has loaded.
export function LoadingScreen() {
  if (windowKindFromPath() !== "main") return null;
  return (
    <div style={{ padding: 24, fontFamily: "sans-serif", color: "#333" }}>
      KESTU 正在加载控制面板...
    </div>
  );
}
