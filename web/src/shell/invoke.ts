import { ipcHandler } from "./bridge";

export type InvokeArgs = Record<string, unknown>;

export const BRIDGE_UNAVAILABLE = "IPC bridge unavailable";

// A rejection of the host is one error text; WebKit may hand it over as an Error object.
export function errorText(reason: unknown): string {
  if (typeof reason === "string") return reason;
  if (reason instanceof Error) return reason.message;
  if (
    reason &&
    typeof reason === "object" &&
    typeof (reason as { message?: unknown }).message === "string"
  ) {
    return (reason as { message: string }).message;
  }
  return String(reason);
}

// Serialises the arguments the way the host reads them: keys left undefined disappear and
// channels turn into their "__CHANNEL__:<id>" text.
function plainArgs(args: InvokeArgs): Record<string, unknown> {
  return JSON.parse(JSON.stringify(args)) as Record<string, unknown>;
}

/**
 * Calls a named command of the host: an app command ("list_custom_figures") or a shell command
 * ("plugin:window|hide"). Resolves with the answer's JSON value; rejects with the error text.
 */
export async function invoke<T = unknown>(cmd: string, args: InvokeArgs = {}): Promise<T> {
  const handler = ipcHandler();
  if (!handler) throw BRIDGE_UNAVAILABLE;
  let answer: unknown;
  try {
    answer = await handler.postMessage({ cmd, args: plainArgs(args) });
  } catch (reason) {
    throw errorText(reason);
  }
  if (typeof answer !== "string") return answer as T;
  try {
    return JSON.parse(answer) as T;
  } catch (reason) {
    throw `Invalid answer to ${cmd}: ${errorText(reason)}`;
  }
}
