import { Component, type ReactNode } from "react";
import { errorText } from "@/shell";

export interface PreviewErrorBoundaryProps {
  onError: (message: string) => void;
  children: ReactNode;
}

interface State {
  failed: boolean;
}

/** Reports a failure to load or draw the preview and draws nothing from then on. */
export class PreviewErrorBoundary extends Component<PreviewErrorBoundaryProps, State> {
  state: State = { failed: false };

  static getDerivedStateFromError(): State {
    return { failed: true };
  }

  componentDidCatch(error: unknown): void {
    this.props.onError(errorText(error));
  }

  render() {
    return this.state.failed ? null : this.props.children;
  }
}
