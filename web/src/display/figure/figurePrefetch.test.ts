// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { convertFileSrc } from "@/shell";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { settingsStorageKey } from "@/state/settingsPersistence";

const preloaded: string[] = [];
const dropped = vi.fn();
let stageAsks = () => {};
const stageAsked = new Promise<void>((resolve) => (stageAsks = resolve));
vi.mock("./gltfLoading", () => ({
  prefetchGltf: (url: string) => preloaded.push(url),
  dropUnclaimedGltfs: () => dropped(),
  whenFirstGltfRequested: () => stageAsked,
}));

const { prefetchDisplayedFigure, takePrefetchedAddress } = await import("./figurePrefetch");
const { modelLookup } = await import("./modelLocation");

const customId = "user-0b6f1c1e-3c4d-4e5f-8a9b-0c1d2e3f4a5b";

const saveLocalCopy = (settings: unknown) =>
  settings === null
    ? localStorage.removeItem(settingsStorageKey)
    : localStorage.setItem(settingsStorageKey, JSON.stringify(settings));

afterEach(() => {
  preloaded.length = 0;
  localStorage.clear();
  removeFakeBridge();
});

describe("prefetchDisplayedFigure", () => {
  // Each case: the settings' local-storage copy, then the command the prefetch asks, its arguments, and the
  // stage's own lookup of the figure (kind, id) that must find the answer.
  it.each([
    [
      "an empty local copy: the default figure",
      {},
      "get_bundled_model_path",
      { petId: "zibbo-02" },
      "bundled",
      "zibbo-02",
    ],
    [
      "a saved downloadable figure",
      { currentPet: { id: "vorrith-01" } },
      "get_local_model_path",
      { petId: "vorrith-01" },
      "downloadable",
      "vorrith-01",
    ],
    [
      "a saved custom figure the registry does not know yet",
      { currentPet: { id: customId, sourceKind: "custom" } },
      "get_custom_model_path",
      { id: customId },
      "custom",
      customId,
    ],
    [
      "a showcase of one figure: the single view",
      { displayMode: "showcase", showcasePetIds: ["zibbo-03"], currentPet: { id: "zibbo-04" } },
      "get_bundled_model_path",
      { petId: "zibbo-04" },
      "bundled",
      "zibbo-04",
    ],
  ] as const)("%s", async (_, settings, command, args, kind, id) => {
    const path = "/data/models/figure/model.glb";
    saveLocalCopy(settings);
    const postMessage = installFakeBridge(() => JSON.stringify(path));
    await prefetchDisplayedFigure(new Promise(() => {}));
    // With a local copy the settings file is left to the boot's own load.
    expect(postMessage.mock.calls.map(([m]) => [m.cmd, m.args])).toEqual([[command, args]]);
    expect(preloaded).toEqual([convertFileSrc(path)]);

    // The stage's own lookup of that figure takes the answer once, without asking again.
    const lookup = modelLookup(kind, id, `/models/${id}/model.glb`);
    expect(lookup).not.toBeNull();
    await expect(takePrefetchedAddress(lookup!)).resolves.toBe(convertFileSrc(path));
    expect(takePrefetchedAddress(lookup!)).toBeUndefined();
  });

  it("loads nothing for a showcase, nor for a figure without a file", async () => {
    for (const [settings, path] of [
      [{ displayMode: "showcase", showcasePetIds: ["zibbo-01", "zibbo-02"] }, "/m.glb"],
      [{ currentPet: { id: "vorrith-01" } }, null],
    ] as const) {
      saveLocalCopy(settings);
      installFakeBridge(() => JSON.stringify(path));
      await prefetchDisplayedFigure(new Promise(() => {}));
    }
    expect(preloaded).toEqual([]);
  });

  // A page whose settings live only in the file (local storage cleared, or never written there)
  // finds its figure there, or the default one when there is no file either.
  it.each([
    [
      "the file's custom figure",
      { currentPet: { id: customId, sourceKind: "custom" } },
      "get_custom_model_path",
      { id: customId },
    ],
    ["no file: the default figure", null, "get_bundled_model_path", { petId: "zibbo-02" }],
  ] as const)(
    "without a local copy, reads the settings file: %s",
    async (_, file, command, args) => {
      const path = "/data/models/figure/model.glb";
      const postMessage = installFakeBridge((m) =>
        JSON.stringify(m.cmd === "load_app_settings" ? file : path),
      );
      await prefetchDisplayedFigure(new Promise(() => {}));
      expect(postMessage.mock.calls.map(([m]) => [m.cmd, m.args])).toEqual([
        ["load_app_settings", {}],
        [command, args],
      ]);
      expect(preloaded).toEqual([convertFileSrc(path)]);
    },
  );

  it("drops an unclaimed load only a while after the stage first asks for a figure", async () => {
    vi.useFakeTimers();
    try {
      saveLocalCopy({ currentPet: { id: "vorrith-01" } });
      installFakeBridge(() => JSON.stringify("/data/models/figure/model.glb"));
      await prefetchDisplayedFigure(Promise.resolve());
      // The boot's loads have settled, but a busy machine has not mounted the stage yet.
      await vi.advanceTimersByTimeAsync(60_000);
      expect(dropped).not.toHaveBeenCalled();
      stageAsks();
      await vi.advanceTimersByTimeAsync(4_000);
      expect(dropped).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(2_000);
      expect(dropped).toHaveBeenCalledTimes(1);
    } finally {
      vi.useRealTimers();
    }
  });
});
