import { Component, type ErrorInfo, type ReactNode } from "react";
import { logger } from "@/state/logger";

interface Props {
  children: ReactNode;
}

interface State {
  hasError: boolean;
  error: unknown;
}

function messageOf(error: unknown): string {
  const message = (error as { message?: unknown } | null | undefined)?.message;
  return typeof message === "string" && message !== "" ? message : "未知错误";
}

// Replaces the control panel with an error screen when rendering it throws; only a reload
// brings the panel back.
export class ControlPanelErrorBoundary extends Component<Props, State> {
  state: State = { hasError: false, error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { hasError: true, error };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    logger.error("Main window error", error, info.componentStack);
  }

  render() {
    if (!this.state.hasError) return this.props.children;
    return (
      <div className="flex h-screen w-screen flex-col items-center justify-center bg-[#FAFAF8] p-6 text-center">
        <div className="mb-4 text-6xl">😿</div>
        <h1 className="mb-2 text-2xl font-bold text-[#2D2D2D]">出错了</h1>
        <p className="mb-4 max-w-md text-[#888888]">控制面板加载失败，请尝试重启应用。</p>
        <pre className="mb-6 max-w-lg whitespace-pre-wrap break-words rounded-xl border border-[#E5E5E0] bg-white p-4 text-left text-sm text-red-500 shadow-sm">
          {messageOf(this.state.error)}
        </pre>
        <button
          type="button"
          className="rounded-full bg-gradient-to-r from-[#7BC8A8] to-[#5FB3D4] px-6 py-2.5 font-semibold text-white shadow-md transition-shadow hover:shadow-lg"
          onClick={() => window.location.reload()}
        >
          重新加载
        </button>
      </div>
    );
  }
}
