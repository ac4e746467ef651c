// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { useCustomFigureStore } from "./customFigures/customFigureStore";
import { settingsStorageKey } from "./settings/persist";
import { hydrateSettingsAtBoot } from "./settingsPersistence";
import { settingsSyncSignature, startSettingsSync, useSettingsSync } from "./settingsSync";
import { createPetStore } from "./store/usePetStore";
import { usePetStore } from "./store/usePetStore";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";

let host: FakeHost;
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
    const stops = [panel, display].map((store) =>
      startSettingsSync(
        () => store.getState().loadSettings(),
        () => store.getState()._hasUnsavedChanges(),
      ),
    );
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
