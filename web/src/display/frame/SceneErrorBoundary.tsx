import { Component, type ErrorInfo, type ReactNode } from "react";
import { logger } from "@/state/logger";
import { usePetStore } from "@/state/store";
import { forgetFailedGltfs } from "../figure/gltfLoading";

export interface SceneErrorBoundaryProps {
  resetKey: string;
  fallback?: ReactNode;
  children: ReactNode;
}

interface State {
  error: Error | null;
}

/** Shows a retry panel instead of the scene when a figure cannot be loaded. */
export class SceneErrorBoundary extends Component<SceneErrorBoundaryProps, State> {
  state: State = { error: null };

  static getDerivedStateFromError(error: unknown): State {
    return { error: error instanceof Error ? error : new Error(String(error ?? "")) };
  }

  componentDidCatch(error: unknown, info: ErrorInfo): void {
    logger.error("Figure scene error", error, info.componentStack);
  }

  componentDidUpdate(previous: SceneErrorBoundaryProps): void {
    if (this.state.error && previous.resetKey !== this.props.resetKey)
      this.setState({ error: null });
  }

  private retry = () => {
    forgetFailedGltfs();
    usePetStore.getState().retryModelLoad();
    this.setState({ error: null });
  };

  render() {
    const { error } = this.state;
    if (!error) return this.props.children;
    if (this.props.fallback !== undefined) return this.props.fallback;
    return (
      <div
        data-window-drag-region
        className="flex h-full w-full flex-col items-center justify-center gap-2 bg-black/40 p-3 text-center text-white"
      >
        <div className="text-4xl" aria-hidden>
          🧸
        </div>
        <div className="text-sm font-semibold">手办加载失败</div>
        <div className="w-[90%] break-words text-[11px] leading-snug opacity-90">
          {error.message || "未知错误"}
        </div>
        <button
          type="button"
          className="mt-1 rounded-full bg-white/90 px-4 py-1 text-xs font-medium text-stone-800 hover:bg-white"
          onClick={this.retry}
        >
          重试
        </button>
      </div>
    );
  }
}
