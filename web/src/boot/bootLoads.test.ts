import { beforeEach, describe, expect, it, vi } from "vitest";

const calls: string[] = [];
let finishWatcher: (ok: boolean) => void = () => {};

vi.mock("@/state/customFigureWatcher", () => ({
  startCustomFigureWatcher: () =>
    new Promise<void>((resolve, reject) => {
      calls.push("watcher");
      finishWatcher = (ok) => (ok ? resolve() : reject(new Error("list failed")));
    }),
}));
vi.mock("@/state/settingsPersistence", () => ({
  hydrateSettingsAtBoot: async () => {
    calls.push("settings");
  },
}));

const { startBootLoads } = await import("./bootLoads");

beforeEach(() => {
  calls.length = 0;
});

describe("startBootLoads", () => {
  it.each([
    ["succeeds", true],
    ["fails", false],
  ])("loads the settings only after the watcher's start %s", async (_, ok) => {
    const done = startBootLoads();
    await Promise.resolve();
    await Promise.resolve();
    expect(calls).toEqual(["watcher"]);
    finishWatcher(ok);
    await done;
    expect(calls).toEqual(["watcher", "settings"]);
  });
});
