import { beforeEach, describe, expect, it, vi } from "vitest";

const calls: string[] = [];
let finishWatcher: (ok: boolean) => void = () => {};
let finishSettings: (ok: boolean) => void = () => {};

vi.mock("@/state/customFigureWatcher", () => ({
  startCustomFigureWatcher: () =>
    new Promise<void>((resolve, reject) => {
      calls.push("watcher");
      finishWatcher = (ok) => (ok ? resolve() : reject(new Error("list failed")));
    }),
}));
vi.mock("@/state/settingsPersistence", () => ({
  hydrateSettingsAtBoot: () =>
    new Promise<void>((resolve, reject) => {
      calls.push("settings");
      finishSettings = (ok) => (ok ? resolve() : reject(new Error("unreadable settings")));
    }),
}));

const { startBootLoads } = await import("./bootLoads");
const { whenSettingsLoaded } = await import("@/state/settingsLoaded");
// Every promise reaction queued so far has run once a task queued after them runs.
const settle = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  calls.length = 0;
});

describe("startBootLoads", () => {
  // First: the mark is page-wide and stays set once given.
  it("tells that the settings were read only once their load has settled, also when it fails", async () => {
    let loaded = false;
    void whenSettingsLoaded().then(() => (loaded = true));
    const done = startBootLoads();
    finishWatcher(true);
    await settle();
    expect(calls).toEqual(["watcher", "settings"]);
    expect(loaded).toBe(false);
    finishSettings(false);
    await done;
    await settle();
    expect(loaded).toBe(true);
  });

  it.each([
    ["succeeds", true],
    ["fails", false],
  ])("loads the settings only after the watcher's start %s", async (_, ok) => {
    const done = startBootLoads();
    await settle();
    expect(calls).toEqual(["watcher"]);
    finishWatcher(ok);
    await settle();
    expect(calls).toEqual(["watcher", "settings"]);
    finishSettings(true);
    await done;
  });
});
