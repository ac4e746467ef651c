// The host's script bridge: a WebKit message handler named "ipc" whose postMessage answers a
// promise. The GTK host installs it in every web view; page tests install a stand-in.

export interface IpcMessage {
  cmd: string;
  args: Record<string, unknown>;
}

export interface IpcHandler {
  postMessage(message: IpcMessage): Promise<unknown>;
}

// A one-way notice beside the bridge: the page has drawn what it opened to show.
export interface PageReadyHandler {
  postMessage(message: null): unknown;
}

export interface KestuIpcGlobal {
  deliver(channelId: number, message: unknown): void;
  // Writes what the page holds back; the host awaits it before the application ends.
  flush?(): Promise<void>;
}

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ipc?: IpcHandler; pageReady?: PageReadyHandler } };
    __KESTU_IPC__?: KestuIpcGlobal;
    // Set by the host's init script (and by the page-test harness) before the page's scripts run.
    __KESTU_WINDOW_LABEL__?: string;
  }
}

export function ipcHandler(): IpcHandler | undefined {
  if (typeof window === "undefined") return undefined;
  const handler = window.webkit?.messageHandlers?.ipc;
  return handler && typeof handler.postMessage === "function" ? handler : undefined;
}

// False in an ordinary browser.
export function hasShellBridge(): boolean {
  return ipcHandler() !== undefined;
}
