// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { useCustomFigureStore } from "./customFigures/customFigureStore";
import { settingsStorageKey } from "./settings/persist";
import { hydrateSettingsAtBoot } from "./settingsPersistence";
import {
  localChangesOf,
  settingsSyncSignature,
  startSettingsSync,
  useSettingsSync,
} from "./settingsSync";
import type { PetState } from "./store/types";
import { createPetStore, type PetStore } from "./store/usePetStore";
import { usePetStore } from "./store/usePetStore";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";

let host: FakeHost;

/** Starts the poll on a store as the hook starts it on this window's store. */
function syncStore(store: PetStore): () => void {
  return startSettingsSync(
    (mayMerge) => store.getState().loadSettings(mayMerge),
    localChangesOf(() => store.getState()),
  );
}
beforeEach(() => {
  vi.useFakeTimers();
  host = installFakeHost();
  localStorage.clear();
  useCustomFigureStore.setState({ notice: null });
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
});

describe("loading the saved settings", () => {
  it("keeps the store as it is when nothing is saved anywhere", async () => {
    const store = createPetStore();
    store.getState().setStageOffset(0.5, 0.5);
    await store.getState().loadSettings();
    expect(store.getState()).toMatchObject({ stageOffsetX: 0.5, language: "en" });
  });

  it.each([
    ["cannot be read", "Invalid settings file: expected value at line 1 column 1"],
    ["holds null", null],
  ])("falls back to local storage when the file %s", async (_case, error) => {
    host.settingsError = error;
    localStorage.setItem(
      settingsStorageKey,
      JSON.stringify({ language: "zh", singleWindowSize: 1.7 }),
    );
    const store = createPetStore();
    await store.getState().loadSettings();
    expect(store.getState()).toMatchObject({ language: "zh", singleWindowSize: 1.7 });
  });

  it("prefers the file over local storage and never saves while loading", async () => {
    host.settingsFile = JSON.stringify({ language: "zh" });
    localStorage.setItem(settingsStorageKey, JSON.stringify({ language: "en" }));
    const store = createPetStore();
    await store.getState().loadSettings();
    await vi.advanceTimersByTimeAsync(1000);
    expect(store.getState().language).toBe("zh");
    expect(host.callsOf("save_app_settings")).toHaveLength(0);
  });

  it("ignores an unparsable local-storage copy", async () => {
    localStorage.setItem(settingsStorageKey, "{broken");
    const store = createPetStore();
    await store.getState().loadSettings();
    expect(store.getState().language).toBe("en");
  });

  it.each([
    [
      "zh",
      "之前显示的本地手办文件已丢失或损坏，桌面展示已安全恢复为内置默认手办。你可以重新导入原始 GLB。",
    ],
    [
      "en",
      "The previously displayed local figure is missing or damaged. The desktop display safely returned to the bundled default, and you can import the original GLB again.",
    ],
  ])("announces a lost custom figure in the saved language (%s)", async (language, notice) => {
    host.settingsFile = JSON.stringify({
      language,
      currentPet: { id: "user-gone", sourceKind: "custom" },
    });
    const store = createPetStore();
    await store.getState().loadSettings();
    expect(store.getState().currentPet.id).toBe("zibbo-02");
    expect(useCustomFigureStore.getState().notice).toBe(notice);
  });

  it("loads this window's store once at boot", async () => {
    host.settingsFile = JSON.stringify({ themeId: "vorrith" });
    await hydrateSettingsAtBoot();
    expect(usePetStore.getState().themeId).toBe("vorrith");
  });
});

describe("cross-window synchronisation", () => {
  it("only asks for the file while there is none", async () => {
    const load = vi.fn(async () => {});
    const stop = startSettingsSync(load);
    await vi.advanceTimersByTimeAsync(3000);
    expect(host.callsOf("load_app_settings")).toHaveLength(3);
    expect(load).not.toHaveBeenCalled();
    stop();
  });

  it("reloads once per change of the file, and never for a damaged file", async () => {
    const load = vi.fn(async () => {});
    const stop = startSettingsSync(load);
    host.settingsFile = JSON.stringify({ a: 1 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(load).toHaveBeenCalledTimes(1);
    host.settingsFile = JSON.stringify({ a: 1 }); // an identical save
    await vi.advanceTimersByTimeAsync(2000);
    expect(load).toHaveBeenCalledTimes(1);
    host.settingsError = "Invalid settings file: EOF while parsing";
    await vi.advanceTimersByTimeAsync(2000);
    expect(load).toHaveBeenCalledTimes(1);
    host.settingsError = null;
    host.settingsFile = JSON.stringify({ a: 2 });
    await vi.advanceTimersByTimeAsync(1000);
    expect(load).toHaveBeenCalledTimes(2);
    stop();
  });

  it("stops asking once stopped, also for a tick already under way", async () => {
    const load = vi.fn(async () => {});
    host.settingsFile = JSON.stringify({ a: 1 });
    const stop = startSettingsSync(load);
    vi.advanceTimersByTime(1000); // the tick's command is sent but not yet answered
    stop();
    await vi.advanceTimersByTimeAsync(5000);
    expect(host.callsOf("load_app_settings")).toHaveLength(1);
    expect(load).not.toHaveBeenCalled();
  });

  it("compares every saved field, not only those the display draws", () => {
    const base = { singleWindowSize: 1.1, language: "en" };
    expect(settingsSyncSignature({ ...base, language: "zh" })).not.toBe(
      settingsSyncSignature(base),
    );
    expect(settingsSyncSignature({ ...base, savedPresets: [] })).not.toBe(
      settingsSyncSignature(base),
    );
  });

  it("brings a language change to the other window before that window's next save", async () => {
    const panel = createPetStore();
    const display = createPetStore();
    const stops = [panel, display].map((store) =>
      startSettingsSync(() => store.getState().loadSettings()),
    );

    // Two rounds of saving and reloading, after which both stores hold what the loader makes of them.
    for (const size of [1.2, 1.3]) {
      panel.getState().setSingleWindowSize(size);
      await vi.advanceTimersByTimeAsync(2000);
    }
    panel.getState().setLanguage("zh");
    await vi.advanceTimersByTimeAsync(1500); // the panel's save, then a poll of both windows
    expect(display.getState().language).toBe("zh");

    display.getState().setSingleWindowSize(1.6); // a wheel gesture on the display window
    await vi.advanceTimersByTimeAsync(1500);
    expect(host.savedSettings()).toMatchObject({ language: "zh", singleWindowSize: 1.6 });
    expect(panel.getState()).toMatchObject({ language: "zh", singleWindowSize: 1.6 });
    stops.forEach((stop) => stop());
  });

  it("never takes back a change that is still on its way to the file", async () => {
    const panel = createPetStore();
    const display = createPetStore();
    const stops = [panel, display].map((store) => syncStore(store));
    panel.getState().setSingleWindowSize(1.2);
    await vi.advanceTimersByTimeAsync(2000); // saved, and both windows reloaded it
    // A second change comes soon after the first one's save, so that a poll reads the file (which
    // holds the first change) while the second is still waiting for its own save.
    const pairs: [number, number, number][] = [
      [50, 1.3, 1.4],
      [300, 1.5, 1.6],
      [600, 1.3, 1.4],
      [900, 1.5, 1.6],
    ];
    for (const [gap, first, second] of pairs) {
      panel.getState().setSingleWindowSize(first);
      await vi.advanceTimersByTimeAsync(500 + gap);
      panel.getState().setSingleWindowSize(second);
      await vi.advanceTimersByTimeAsync(3000);
      expect(panel.getState().singleWindowSize).toBe(second);
      expect(display.getState().singleWindowSize).toBe(second);
      expect(host.savedSettings()).toMatchObject({ singleWindowSize: second });
    }
    stops.forEach((stop) => stop());
  });

  it("never writes back what the other window changed and this one has not reloaded yet", async () => {
    host.settingsFile = JSON.stringify({ backgroundMusicEnabled: true, singleWindowSize: 1.1 });
    const panel = createPetStore();
    const display = createPetStore();
    await Promise.all([panel, display].map((store) => store.getState().loadSettings()));
    const stops = [panel, display].map((store) => syncStore(store));
    // The music switched off in the control panel, and at once a save of the display window's own
    // (a migration at start, a wheel notch) twice, both before its poll has read the panel's save.
    panel.getState().setBackgroundMusicEnabled(false);
    await vi.advanceTimersByTimeAsync(100);
    display.getState().completeStageOffsetMigration();
    await vi.advanceTimersByTimeAsync(700);
    expect(host.savedSettings()).toMatchObject({ backgroundMusicEnabled: false });
    display.getState().setSingleWindowSize(1.3);
    await vi.advanceTimersByTimeAsync(3000);
    for (const settings of [host.savedSettings(), panel.getState(), display.getState()]) {
      expect(settings).toMatchObject({
        backgroundMusicEnabled: false,
        singleWindowSize: 1.3,
        stageOffsetMigrationVersion: 1,
      });
    }
    // What both windows change, the later save decides.
    panel.getState().setSingleWindowSize(1.5);
    display.getState().setSingleWindowSize(1.6);
    await vi.advanceTimersByTimeAsync(3000);
    expect([panel, display].map((store) => store.getState().singleWindowSize)).toEqual([1.6, 1.6]);
    stops.forEach((stop) => stop());
  });

  it("keeps a change made while the reload reads the file again", async () => {
    host.settingsFile = JSON.stringify({ soundEnabled: false, singleWindowSize: 1.5 });
    const store = createPetStore();
    const stop = syncStore(store);
    const release = host.holdSettingsRead(1); // the tick's read is answered, the reload's waits
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.callsOf("load_app_settings")).toHaveLength(2);
    store.getState().toggleSound();
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect(store.getState().soundEnabled).toBe(true);
    await vi.advanceTimersByTimeAsync(3000); // saved, then read back by the poll
    expect(store.getState().soundEnabled).toBe(true);
    expect(host.savedSettings()).toMatchObject({ soundEnabled: true });
    stop();
  });

  it("polls while the hook is mounted and loads this window's store", async () => {
    host.settingsFile = JSON.stringify({ displayMode: "showcase" });
    const { unmount } = renderHook(() => useSettingsSync());
    await vi.advanceTimersByTimeAsync(1000);
    expect(usePetStore.getState().displayMode).toBe("showcase");
    unmount();
    const calls = host.callsOf("load_app_settings").length;
    await vi.advanceTimersByTimeAsync(5000);
    expect(host.callsOf("load_app_settings")).toHaveLength(calls);
  });
});

describe("defaults of earlier versions", () => {
  const kestuShowcase = ["kestu1", "kestu2", "kestu4"];
  // Each row: a choice that equals a default of an earlier version, the old file holding that value,
  // the value an old file is upgraded to, and the value chosen.
  const choices: [
    string,
    (state: PetState) => void,
    Record<string, unknown>,
    Partial<PetState>,
    Partial<PetState>,
  ][] = [
    [
      "a stage height of 0.2",
      (state) => state.setStageOffset(0, 0.2),
      { stageOffsetY: 0.2 },
      { stageOffsetY: 0.12 },
      { stageOffsetY: 0.2 },
    ],
    [
      "music in order at 18 %",
      (state) => {
        state.setBackgroundMusicPlayMode("sequential");
        state.setBackgroundMusicVolume(0.18);
      },
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "sequential" },
      { backgroundMusicVolume: 1, backgroundMusicPlayMode: "repeat-one" },
      { backgroundMusicVolume: 0.18, backgroundMusicPlayMode: "sequential" },
    ],
    [
      "the showcase kestu1, kestu2, kestu4",
      (state) => state.setShowcasePetIds(kestuShowcase),
      { showcasePetIds: kestuShowcase },
      { showcasePetIds: ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"] },
      { showcasePetIds: kestuShowcase },
    ],
  ];

  async function expectKeptAfterSyncAndRestart(store: PetStore, chosen: Partial<PetState>) {
    const stop = syncStore(store);
    await vi.advanceTimersByTimeAsync(3000); // saved, then reloaded by the poll
    stop();
    expect(store.getState()).toMatchObject(chosen);
    expect(host.savedSettings()).toMatchObject({ ...chosen, legacyValueUpgradesVersion: 1 });
    const restarted = createPetStore();
    await restarted.getState().loadSettings();
    expect(restarted.getState()).toMatchObject(chosen);
  }

  it.each(choices)(
    "keeps a fresh choice of %s through a sync tick and a restart",
    async (_choice, choose, _old, _upgraded, chosen) => {
      const store = createPetStore();
      choose(store.getState());
      await expectKeptAfterSyncAndRestart(store, chosen);
    },
  );

  it.each(choices)(
    "upgrades an old file's %s once, and keeps the same value chosen afterwards",
    async (_choice, choose, old, upgraded, chosen) => {
      host.settingsFile = JSON.stringify({ language: "zh", ...old });
      const store = createPetStore();
      await store.getState().loadSettings();
      expect(store.getState()).toMatchObject(upgraded);
      store.getState().setLanguage("en"); // any change saves the upgraded values with the marker
      await vi.advanceTimersByTimeAsync(1000);
      expect(host.savedSettings()).toMatchObject({ ...upgraded, legacyValueUpgradesVersion: 1 });
      choose(store.getState());
      await expectKeptAfterSyncAndRestart(store, chosen);
    },
  );
});
