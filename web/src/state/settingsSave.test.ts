// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from "vitest";
import { settingsGroups } from "./settings/saveMerge";
import { localChangesOf, startSettingsSync } from "./settingsSync";
import type { PetState } from "./store/types";
import { createPetStore, type PetStore } from "./store/usePetStore";
import { customFigure, installFakeHost, sortKeys, type FakeHost } from "./testing/fakeHost";
import { withFakeSettingsHost } from "./testing/fakeSettingsHost";
import { setCustomPetRecords } from "./registry";
import { toPersistedSettings } from "./settings/appSettings";

let host: FakeHost;

function syncStore(store: PetStore): () => void {
  return startSettingsSync(
    (mayMerge) => store.getState().loadSettings(mayMerge),
    localChangesOf(() => store.getState()),
  );
}

/** Two windows that loaded the same file. */
async function twoWindows(file: Record<string, unknown>) {
  host.settingsFile = JSON.stringify(file);
  const panel = createPetStore();
  const display = createPetStore();
  await Promise.all([panel, display].map((store) => store.getState().loadSettings()));
  return { panel, display };
}

const noSpace = "No space left on device (os error 28)";
const showcaseGroup = settingsGroups[0]!;
/** The group's values as text, nested keys sorted (the file keeps them sorted). */
const groupOf = (settings: Record<string, unknown>, group: readonly string[]) =>
  JSON.stringify(group.map((key) => sortKeys(settings[key])));
const own = (store: PetStore) => toPersistedSettings(store.getState()) as Record<string, unknown>;

const fakeHost = withFakeSettingsHost();
beforeEach(() => {
  host = fakeHost();
});

describe("a failed write", () => {
  it("is written again by the next save instead of the file's older value", async () => {
    host.settingsFile = JSON.stringify({ soundEnabled: false, singleWindowSize: 1.1 });
    const store = createPetStore();
    await store.getState().loadSettings();
    const stop = syncStore(store);

    host.saveError = noSpace;
    store.getState().toggleSound();
    await vi.advanceTimersByTimeAsync(1500); // the save failed, the poll found nothing new
    expect(JSON.parse(host.settingsFile)).toMatchObject({ soundEnabled: false });
    host.saveError = null;
    store.getState().setSingleWindowSize(1.3);
    await vi.advanceTimersByTimeAsync(3000); // saved, then reloaded by the poll
    expect(host.savedSettings()).toMatchObject({ soundEnabled: true, singleWindowSize: 1.3 });
    expect(store.getState()).toMatchObject({ soundEnabled: true, singleWindowSize: 1.3 });
    stop();
  });

  it("survives the reload of the other window's save, and both reach the file", async () => {
    const { panel, display } = await twoWindows({ soundEnabled: false, singleWindowSize: 1.1 });
    const stops = [panel, display].map(syncStore);

    host.saveError = noSpace;
    panel.getState().toggleSound();
    await vi.advanceTimersByTimeAsync(700);
    host.saveError = null;
    display.getState().setSingleWindowSize(1.4); // a wheel notch, written
    await vi.advanceTimersByTimeAsync(2000); // the panel reloads the display window's save
    expect(panel.getState()).toMatchObject({ soundEnabled: true, singleWindowSize: 1.4 });

    panel.getState().setLanguage("zh");
    await vi.advanceTimersByTimeAsync(3000);
    for (const settings of [host.savedSettings(), panel.getState(), display.getState()]) {
      expect(settings).toMatchObject({ soundEnabled: true, singleWindowSize: 1.4, language: "zh" });
    }
    stops.forEach((stop) => stop());
  });
});

describe("keys that belong together", () => {
  it("writes the showcase of the window that saved last whole, never a mix of both", async () => {
    const { panel, display } = await twoWindows({
      showcasePetIds: ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04"],
      showcaseLayoutId: "hero-steps",
      showcaseFigureOffsets: { "zibbo-01": { x: 0.5, z: 0.2 } },
      showcaseFigureScales: { "zibbo-02": 1.2 },
    });
    // The panel picks another layout (which resets the per-figure values); the display window,
    // before it has reloaded that, scales a figure of the arrangement it shows.
    panel.getState().setShowcaseLayoutId("tiered-rows");
    await panel.getState()._saveSettingsNow();
    display.getState().setShowcaseFigureScale("zibbo-01", 1.5);
    await display.getState()._saveSettingsNow();
    expect(groupOf(host.savedSettings()!, showcaseGroup)).toBe(
      groupOf(own(display), showcaseGroup),
    );
  });

  it("takes the other window's showcase whole when this window changed none of it", async () => {
    // The display window loaded the arrangement before its list of custom figures held the one
    // that the control panel had put into it, so its store holds the arrangement without that
    // figure. Its save must not put its own copy of the figures the panel left alone next to
    // the layout the panel chose: that would drop the figure from the showcase.
    const custom = "user-3f2b8c1e-9a4d-4e6b-8f1a-2c3d4e5f6a7b";
    host.settingsFile = JSON.stringify({
      showcasePetIds: ["zibbo-01", "zibbo-02", custom],
      showcaseLayoutId: "hero-steps",
      showcaseFigureScales: { [custom]: 1.3 },
    });
    const display = createPetStore();
    await display.getState().loadSettings();
    setCustomPetRecords([customFigure(custom)]);
    const panel = createPetStore();
    await panel.getState().loadSettings();
    expect(display.getState().showcasePetIds).toEqual(["zibbo-01", "zibbo-02"]);

    panel.getState().setShowcaseLayoutId("tiered-rows");
    await panel.getState()._saveSettingsNow();
    display.getState().setShowcaseWindowSize(1.5);
    await display.getState()._saveSettingsNow();
    const saved = host.savedSettings()!;
    expect(groupOf(saved, showcaseGroup)).toBe(groupOf(own(panel), showcaseGroup));
    expect(saved.showcaseWindowSize).toBe(1.5);
  });
});

describe("two windows saving at the same moment", () => {
  type Change = (state: PetState) => void;
  const base = {
    soundEnabled: false,
    singleWindowSize: 1.1,
    showcasePetIds: ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04"],
    showcaseLayoutId: "hero-steps",
    showcaseFigureScales: { "zibbo-02": 1.2 },
  };
  // What each window changes, and what the file must hold once both have saved: each window's
  // values of the keys in `keep`, or for keys both changed, the whole group of one window.
  const scenarios: [string, Change, Change, "both" | "one"][] = [
    ["different keys", (s) => s.toggleSound(), (s) => s.setSingleWindowSize(1.4), "both"],
    [
      "keys of one group",
      (s) => s.setShowcaseLayoutId("tiered-rows"),
      (s) => s.setShowcaseFigureScale("zibbo-01", 1.5),
      "one",
    ],
    ["the same key", (s) => s.setSingleWindowSize(1.3), (s) => s.setSingleWindowSize(1.6), "one"],
  ];
  const checked = {
    both: [["soundEnabled"], ["singleWindowSize", "windowSize"]],
    one: [showcaseGroup, ["singleWindowSize", "windowSize"]],
  };

  /**
   * Both windows change and save at once; the host runs the pending settings calls in the order
   * that `choices` gives (the first pending call where it gives none). Answers how many calls were
   * pending at each step, and checks the outcome.
   */
  async function runOrder(
    choices: number[],
    [, changePanel, changeDisplay, outcome]: (typeof scenarios)[number],
    panelFirst: boolean,
  ): Promise<number[]> {
    host = installFakeHost();
    const { panel, display } = await twoWindows(base);
    changePanel(panel.getState());
    changeDisplay(display.getState());
    const chosen = { panel: own(panel), display: own(display) };
    host.queueSettingsCalls();
    const first = panelFirst ? [panel, display] : [display, panel];
    const saves = first.map((store) => store.getState()._saveSettingsNow());
    const options: number[] = [];
    for (;;) {
      await vi.advanceTimersByTimeAsync(0);
      const pending = host.pendingSettingsCalls;
      if (pending.length === 0) break;
      pending[choices[options.length] ?? 0]!.run();
      options.push(pending.length);
    }
    await Promise.all(saves);
    const saved = host.savedSettings()!;
    for (const group of checked[outcome]) {
      const written = groupOf(saved, group);
      const fromPanel = written === groupOf(chosen.panel, group);
      const fromDisplay = written === groupOf(chosen.display, group);
      const order = `order ${JSON.stringify(choices)}, ${group.join(",")}`;
      if (outcome === "one") expect(fromPanel || fromDisplay, order).toBe(true);
      // Each window changed one of the two; neither may be undone.
      else if (group[0] === "soundEnabled") expect(fromPanel, order).toBe(true);
      else expect(fromDisplay, order).toBe(true);
    }
    return options;
  }

  it.each(
    scenarios.flatMap((scenario) =>
      ["panel", "display"].map((first) => [scenario[0], first, scenario] as const),
    ),
  )(
    "%s: no change is lost in any order of the calls (the %s window saves first)",
    async (_name, first, scenario) => {
      const panelFirst = first === "panel";
      let path: number[] = [];
      let orders = 0;
      for (;;) {
        const options = await runOrder(path, scenario, panelFirst);
        orders++;
        const full = options.map((_, i) => path[i] ?? 0);
        let step = full.length - 1;
        while (step >= 0 && full[step]! + 1 >= options[step]!) step--;
        if (step < 0) break;
        path = [...full.slice(0, step), full[step]! + 1];
      }
      expect(orders).toBeGreaterThan(0);
    },
  );
});
