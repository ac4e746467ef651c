// A stand-in for the native host in the state tests: the settings file (kept as the host keeps it,
// compact with sorted keys), the custom-figure list and the event subscription.
import { installFakeBridge } from "@/shell/testBridge";
import type { CustomFigureRecord } from "../customFigureRecord";

/** The value with object keys sorted at every level, as the host writes it. */
export function sortKeys(value: unknown): unknown {
  if (Array.isArray(value)) return value.map(sortKeys);
  if (value && typeof value === "object") {
    const entries = Object.entries(value as Record<string, unknown>).sort(([a], [b]) =>
      a < b ? -1 : a > b ? 1 : 0,
    );
    return Object.fromEntries(entries.map(([key, inner]) => [key, sortKeys(inner)]));
  }
  return value;
}

export interface FakeHost {
  /** The settings file's text, or null when there is none. */
  settingsFile: string | null;
  /** Answer of `load_app_settings` when set: a rejection text. */
  settingsError: string | null;
  /** Answer of `save_app_settings` when set: a rejection text (the file is left as it was). */
  saveError: string | null;
  customFigures: CustomFigureRecord[];
  listError: string | null;
  listenError: string | null;
  calls: { cmd: string; args: Record<string, unknown> }[];
  callsOf(cmd: string): { cmd: string; args: Record<string, unknown> }[];
  savedSettings(): Record<string, unknown> | null;
  /** Delivers an event to every listener the page subscribed for it. */
  emit(event: string): void;
  /**
   * Holds the answer of the `load_app_settings` call that comes after `skip` more calls: the file is
   * read when the call arrives, the answer waits for the returned release.
   */
  holdSettingsRead(skip?: number): () => void;
  /**
   * From now on every `load_app_settings` and `save_app_settings` call waits in `pendingSettingsCalls`
   * until the test runs it: the host then reads or writes the file and answers. So a test chooses
   * the order in which the calls of two windows reach the file.
   */
  queueSettingsCalls(): void;
  pendingSettingsCalls: { cmd: string; run: () => void }[];
}

export function installFakeHost(): FakeHost {
  const host: FakeHost = {
    settingsFile: null,
    settingsError: null,
    saveError: null,
    customFigures: [],
    listError: null,
    listenError: null,
    calls: [],
    callsOf: (cmd) => host.calls.filter((call) => call.cmd === cmd),
    emit: () => {},
    holdSettingsRead: () => () => {},
    queueSettingsCalls: () => (queued = true),
    pendingSettingsCalls: [],
    savedSettings: () =>
      host.settingsFile === null
        ? null
        : (JSON.parse(host.settingsFile) as Record<string, unknown>),
  };
  let heldRead: { skip: number; gate: Promise<void> } | null = null;
  host.holdSettingsRead = (skip = 0) => {
    let release = () => {};
    heldRead = { skip, gate: new Promise<void>((resolve) => (release = resolve)) };
    return release;
  };
  let queued = false;
  // Runs a settings call now, or once the test picks it when calls are queued.
  const settingsCall = (cmd: string, body: () => unknown) => {
    if (!queued) return body();
    return new Promise((resolve, reject) => {
      const call = {
        cmd,
        run: () => {
          host.pendingSettingsCalls = host.pendingSettingsCalls.filter((other) => other !== call);
          try {
            resolve(body());
          } catch (error) {
            reject(error as Error);
          }
        },
      };
      host.pendingSettingsCalls.push(call);
    });
  };
  let listenerIds = 0;
  const listeners: { event: string; channelId: number; listenerId: number }[] = [];
  host.emit = (event) => {
    for (const listener of listeners.filter((entry) => entry.event === event)) {
      window.__KESTU_IPC__?.deliver(listener.channelId, {
        event,
        id: listener.listenerId,
        payload: null,
      });
    }
  };
  installFakeBridge(({ cmd, args }) => {
    host.calls.push({ cmd, args });
    switch (cmd) {
      case "save_app_settings":
        return settingsCall(cmd, () => {
          if (host.saveError !== null) throw host.saveError;
          host.settingsFile = JSON.stringify(sortKeys(args.settings));
          return "null";
        });
      case "load_app_settings":
        return settingsCall(cmd, () => {
          if (host.settingsError !== null) throw host.settingsError;
          const text = host.settingsFile ?? "null";
          if (heldRead !== null && heldRead.skip-- === 0) {
            const { gate } = heldRead;
            heldRead = null;
            return gate.then(() => text);
          }
          return text;
        });
      case "list_custom_figures":
        if (host.listError !== null) throw host.listError;
        return JSON.stringify(host.customFigures);
      case "plugin:event|listen":
        if (host.listenError !== null) throw host.listenError;
        listenerIds += 1;
        listeners.push({
          event: String(args.event),
          channelId: Number(String(args.handler).replace("__CHANNEL__:", "")),
          listenerId: listenerIds,
        });
        return String(listenerIds);
      default:
        throw `Command ${cmd} not found`;
    }
  });
  return host;
}

export function customFigure(
  id: string,
  overrides: Partial<CustomFigureRecord> = {},
): CustomFigureRecord {
  return {
    schemaVersion: 1,
    id,
    name: "My Figure",
    description: "",
    sourceFileName: "figure.glb",
    bytes: 1234,
    sha256: "a".repeat(64),
    importedAt: "2024-05-06T07:08:09.123Z",
    updatedAt: "2024-05-06T07:08:09.123Z",
    displayConfig: {},
    thumbnailFile: null,
    ...overrides,
  };
}
