import { vi } from "vitest";
import type { IpcMessage } from "./bridge";

// A stand-in for the host's message handler in unit tests: answers each call through `answer`,
// which returns the JSON text (or throws the rejection).
export function installFakeBridge(answer: (message: IpcMessage) => unknown = () => "null") {
  const postMessage = vi.fn(async (message: IpcMessage) => answer(message));
  window.webkit = { messageHandlers: { ipc: { postMessage } } };
  return postMessage;
}

export function removeFakeBridge(): void {
  delete window.webkit;
}
