// A stand-in host for the custom-figure pages' tests: each command is answered by a handler the
// test sets (a value, or a thrown text for a rejection); every call is recorded.
import { installFakeBridge } from "@/shell/testBridge";

export type Handler = (args: Record<string, unknown>) => unknown;

export interface ScriptedHost {
  handlers: Record<string, Handler>;
  calls: { cmd: string; args: Record<string, unknown> }[];
  argsOf(cmd: string): Record<string, unknown>[];
}

export function installScriptedHost(handlers: Record<string, Handler> = {}): ScriptedHost {
  const host: ScriptedHost = {
    handlers: {
      save_app_settings: () => null,
      "plugin:event|listen": () => 1,
      ...handlers,
    },
    calls: [],
    argsOf: (cmd) => host.calls.filter((call) => call.cmd === cmd).map((call) => call.args),
  };
  installFakeBridge(async ({ cmd, args }) => {
    host.calls.push({ cmd, args });
    const handler = host.handlers[cmd];
    if (!handler) throw `Command ${cmd} not found`;
    return JSON.stringify((await handler(args)) ?? null);
  });
  return host;
}

/** A promise with its settle functions, for answers the test releases itself. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
