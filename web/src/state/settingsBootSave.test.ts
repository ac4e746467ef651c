// @vitest-environment jsdom
// Saves a window makes before it has synchronised with the settings file: while its boot is still
// reading it (a slow start), or after a start that found no file, once the other window has
// written one. Its own module state: the boot's mark is page-wide and given once.
import { beforeEach, describe, expect, it, vi } from "vitest";
import { markSettingsLoaded, markSettingsLoading } from "./settingsLoaded";
import { createPetStore } from "./store/usePetStore";
import type { FakeHost } from "./testing/fakeHost";
import { withFakeSettingsHost } from "./testing/fakeSettingsHost";

let host: FakeHost;

const fakeHost = withFakeSettingsHost();
beforeEach(() => {
  host = fakeHost();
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

describe("a window that found no settings file at its start", () => {
  it("saves its own change and keeps what the other window has written since", async () => {
    const panel = createPetStore();
    const display = createPetStore();
    await Promise.all([panel, display].map((store) => store.getState().loadSettings()));
    expect(host.settingsFile).toBeNull();

    display.getState().setDisplayMode("showcase");
    display.getState().setSingleWindowSize(1.4);
    await vi.advanceTimersByTimeAsync(1000);
    // The panel has not read the new file yet when it saves a change of its own.
    panel.getState().toggleSound();
    await vi.advanceTimersByTimeAsync(1000);
    expect(host.savedSettings()).toMatchObject({
      displayMode: "showcase",
      singleWindowSize: 1.4,
      soundEnabled: !display.getState().soundEnabled,
    });
  });
});
