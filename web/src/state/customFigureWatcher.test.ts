// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { removeFakeBridge } from "@/shell/testBridge";
import { customFigure, installFakeHost, type FakeHost } from "./testing/fakeHost";

import { createCustomFigureWatcher } from "./customFigureWatcher";
import {
  createCustomFigureStore,
  customFiguresSignature,
  refreshCustomFiguresIfChanged,
  type CustomFigureStore,
} from "./customFigures/customFigureStore";
import type { CustomFigureRecord } from "./customFigureRecord";
import { hasPetRecord, setCustomPetRecords } from "./registry";
import { createPetStore } from "./store/usePetStore";

const first = "user-00000000-0000-4000-8000-000000000001";
const second = "user-00000000-0000-4000-8000-000000000002";

let host: FakeHost;
let useCustomFigureStore: CustomFigureStore;
let startCustomFigureWatcher: () => Promise<void>;
beforeEach(() => {
  vi.useFakeTimers();
  host = installFakeHost();
  useCustomFigureStore = createCustomFigureStore();
  startCustomFigureWatcher = createCustomFigureWatcher(useCustomFigureStore);
});
afterEach(() => {
  vi.clearAllTimers();
  vi.useRealTimers();
  setCustomPetRecords([]);
  vi.restoreAllMocks();
  removeFakeBridge();
});

describe("customFiguresSignature", () => {
  it("joins id, update time and thumbnail of every record", async () => {
    expect(customFiguresSignature([])).toBe("");
    expect(
      customFiguresSignature([
        customFigure(first, { updatedAt: "T1", thumbnailFile: "thumbnail.png" }),
        customFigure(second, { updatedAt: "T2" }),
      ]),
    ).toBe(`${first}:T1:thumbnail.png|${second}:T2:`);
  });
});

describe("custom-figure list", () => {
  it("loads the list into the store and the registry", async () => {
    host.customFigures = [customFigure(first)];
    const loading = useCustomFigureStore.getState().load();
    expect(useCustomFigureStore.getState().status).toBe("loading");
    await loading;
    expect(useCustomFigureStore.getState()).toMatchObject({
      status: "ready",
      error: null,
      figures: host.customFigures,
    });
    expect(hasPetRecord(first)).toBe(true);
  });

  it("leaves the list empty when the first load fails, with the failure text", async () => {
    host.listError = "Permission denied";
    await useCustomFigureStore.getState().load();
    expect(useCustomFigureStore.getState()).toMatchObject({
      status: "error",
      error: "Permission denied",
      figures: [],
    });
    expect(hasPetRecord(first)).toBe(false);
  });

  it("keeps the last good list when a later load fails", async () => {
    host.customFigures = [customFigure(first)];
    await useCustomFigureStore.getState().load();
    host.listError = "Too many open files";
    await useCustomFigureStore.getState().refresh();
    expect(useCustomFigureStore.getState()).toMatchObject({
      status: "error",
      error: "Too many open files",
      figures: [customFigure(first)],
    });
    expect(hasPetRecord(first)).toBe(true);
  });

  it("replaces the list on a quiet refresh only when it changed", async () => {
    host.customFigures = [customFigure(first)];
    await useCustomFigureStore.getState().load();
    const listener = vi.fn();
    useCustomFigureStore.subscribe(listener);

    host.customFigures = [customFigure(first, { name: "Renamed without a new time" })];
    await refreshCustomFiguresIfChanged(useCustomFigureStore);
    expect(listener).not.toHaveBeenCalled();

    host.listError = "gone";
    await refreshCustomFiguresIfChanged(useCustomFigureStore);
    expect(listener).not.toHaveBeenCalled();

    host.listError = null;
    host.customFigures = [
      customFigure(first, {
        updatedAt: "2024-05-07T00:00:00.000Z",
        thumbnailFile: "thumbnail.png",
      }),
    ];
    await refreshCustomFiguresIfChanged(useCustomFigureStore);
    expect(listener).toHaveBeenCalledTimes(1);
    expect(useCustomFigureStore.getState().figures).toEqual(host.customFigures);
  });
});

describe("startCustomFigureWatcher", () => {
  it("loads, subscribes once and polls every 2 s, however often it is started", async () => {
    await startCustomFigureWatcher();
    await startCustomFigureWatcher();
    expect(host.callsOf("list_custom_figures")).toHaveLength(2);
    expect(host.callsOf("plugin:event|listen")).toHaveLength(1);
    expect(host.callsOf("plugin:event|listen")[0]?.args.event).toBe("custom-figures-changed");

    host.customFigures = [customFigure(second)];
    await vi.advanceTimersByTimeAsync(2000);
    expect(host.callsOf("list_custom_figures")).toHaveLength(3);
    expect(useCustomFigureStore.getState().figures.map((f) => f.id)).toEqual([second]);
    expect(hasPetRecord(second)).toBe(true);

    host.customFigures = [customFigure(first), customFigure(second)];
    host.emit("custom-figures-changed");
    await vi.advanceTimersByTimeAsync(0);
    expect(host.callsOf("list_custom_figures")).toHaveLength(4);
    expect(useCustomFigureStore.getState().figures).toHaveLength(2);
  });

  it("logs a refused subscription once and keeps polling", async () => {
    const warn = vi.spyOn(console, "warn").mockImplementation(() => {});
    host.listenError = "Command plugin:event|listen not allowed by ACL";
    await startCustomFigureWatcher();
    expect(warn).toHaveBeenCalledTimes(1);
    expect(warn).toHaveBeenCalledWith(
      "Custom figure catalog event listener unavailable",
      "Command plugin:event|listen not allowed by ACL",
    );
    host.customFigures = [customFigure(first)];
    await vi.advanceTimersByTimeAsync(2000);
    expect(useCustomFigureStore.getState().figures).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(warn).toHaveBeenCalledTimes(1);
  });

  // Each row: the list before the failure (none: the first load fails) and the list the poll then reads.
  it.each<[string, CustomFigureRecord[] | null, CustomFigureRecord[]]>([
    ["a failed first load, with a new figure", null, [customFigure(first)]],
    ["a failed first load, with no figures at all", null, []],
    ["a failed refresh, with the list unchanged", [customFigure(first)], [customFigure(first)]],
  ])("recovers from %s without any user action", async (_case, before, after) => {
    if (before) {
      host.customFigures = before;
      await startCustomFigureWatcher();
      host.listError = "busy";
      await useCustomFigureStore.getState().refresh();
    } else {
      host.listError = "busy";
      await startCustomFigureWatcher();
      expect(useCustomFigureStore.getState()).toMatchObject({ figures: [] });
    }
    expect(useCustomFigureStore.getState()).toMatchObject({ status: "error", error: "busy" });
    host.listError = null;
    host.customFigures = after;
    await vi.advanceTimersByTimeAsync(2000);
    expect(useCustomFigureStore.getState()).toMatchObject({
      status: "ready",
      error: null,
      figures: after,
    });
  });

  it("lets the boot load the settings after the list, so a saved custom figure survives", async () => {
    const usePetStore = createPetStore();
    host.customFigures = [customFigure(first, { name: "Mine" })];
    host.settingsFile = JSON.stringify({
      currentPet: { id: first },
      showcasePetIds: [first, "kestu1"],
    });
    await startCustomFigureWatcher();
    await usePetStore.getState().loadSettings();
    expect(usePetStore.getState().currentPet).toMatchObject({
      id: first,
      name: "Mine",
      sourceKind: "custom",
    });
    expect(usePetStore.getState().showcasePetIds).toEqual([first, "kestu1"]);
  });
});
