// Channels carry messages from the host to one callback of the page. The host delivers a
// message by evaluating `window.__KESTU_IPC__.deliver(<id>, <json>)` in the page.

export const CHANNEL_PREFIX = "__CHANNEL__:";

type Callback = (message: unknown) => void;

const callbacks = new Map<number, Callback>();
let lastId = 0;

function deliver(channelId: number, message: unknown): void {
  const callback = callbacks.get(channelId);
  // A message for a closed channel (an unlisten racing an emit) is dropped.
  if (callback) callback(message);
}

if (typeof window !== "undefined") {
  window.__KESTU_IPC__ = Object.assign(window.__KESTU_IPC__ ?? {}, { deliver });
}

export class Channel<T = unknown> {
  readonly id: number;
  onmessage: (message: T) => void;

  constructor(onmessage: (message: T) => void = () => {}) {
    lastId += 1;
    this.id = lastId;
    this.onmessage = onmessage;
    callbacks.set(this.id, (message) => this.onmessage(message as T));
  }

  // What the host receives in place of the channel when it is passed as an argument.
  toJSON(): string {
    return `${CHANNEL_PREFIX}${this.id}`;
  }

  close(): void {
    callbacks.delete(this.id);
  }
}

// For tests: the number of open channels.
export function openChannelCount(): number {
  return callbacks.size;
}
