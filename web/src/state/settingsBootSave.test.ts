// @vitest-environment jsdom
// A change the window makes while its boot is still reading the settings file (a slow start).
// Its own module state: the boot's mark is page-wide and given once.
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { markSettingsLoaded, markSettingsLoading } from "./settingsLoaded";
import { createPetStore } from "./store/usePetStore";
import { installFakeHost, type FakeHost } from "./testing/fakeHost";
import { installFakeLocks } from "./testing/fakeLocks";

let host: FakeHost;
let removeLocks: () => void;

beforeEach(() => {
  vi.useFakeTimers();
  host = installFakeHost();
  removeLocks = installFakeLocks();
  localStorage.clear();
});
afterEach(() => {
  vi.useRealTimers();
  removeFakeBridge();
  removeLocks();
});

describe("a change made before the boot has read the settings", () => {
  it("waits for the read, and never writes the window's defaults over the saved settings", async () => {
    // The other window's latest choices, saved a moment ago.
    const saved = { displayMode: "showcase", singleWindowSize: 1.4, soundEnabled: false };
    host.settingsFile = JSON.stringify(saved);
    markSettingsLoading();
    const panel = createPetStore();
    panel.getState().toggleSound();
    await vi.advanceTimersByTimeAsync(2000);
    expect(host.savedSettings()).toEqual(saved);

    await panel.getState().loadSettings();
    markSettingsLoaded();
    await vi.advanceTimersByTimeAsync(2000);
    expect(host.savedSettings()).toMatchObject(saved);
    expect(panel.getState()).toMatchObject(saved);

    // Once read, a change is saved as always.
    panel.getState().setSingleWindowSize(1.3);
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.savedSettings()).toMatchObject({ displayMode: "showcase", singleWindowSize: 1.3 });
  });
});
