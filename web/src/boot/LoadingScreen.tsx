export function LoadingScreen() {
  return (
    <div style={{ padding: 24, fontFamily: "sans-serif", color: "#333" }}>
      KESTU 正在加载控制面板...
    </div>
  );
}
