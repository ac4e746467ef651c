import { Channel } from "./channel";
import { invoke } from "./invoke";

export interface ShellEvent<T> {
  event: string;
  id: number; // the listener id
  payload: T;
}

export type UnlistenFn = () => void;

export function unlisten(event: string, eventId: number): Promise<void> {
  return invoke<null>("plugin:event|unlisten", { event, eventId }).then(() => undefined);
}

/**
 * Subscribes to a host event. Rejects with the host's text when the subscription is refused.
 * The returned function stops delivery at once and tells the host in the background.
 */
export async function listen<T = unknown>(
  event: string,
  handler: (event: ShellEvent<T>) => void,
): Promise<UnlistenFn> {
  const channel = new Channel<ShellEvent<T>>(handler);
  let eventId: number;
  try {
    eventId = await invoke<number>("plugin:event|listen", { event, handler: channel.id });
  } catch (reason) {
    channel.close();
    throw reason;
  }
  return () => {
    channel.close();
    // Nothing reaches the page any more once the channel is closed, so a failure here is harmless.
    unlisten(event, eventId).catch(() => {});
  };
}
