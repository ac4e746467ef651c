// @vitest-environment jsdom
// A figure or base on show whose model is downloaded again in the control panel: the display
// window hears of it through the shared local storage and looks for the file again.
import { act, cleanup, render, screen, waitFor } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { modelDownloadsStorageKey, recordModelDownload } from "@/state/modelDownloads";
import { FigureModelLoader } from "./FigureModelLoader";
import { ModelBaseLoader } from "../bases/ModelBaseLoader";
import { modelUrlCache } from "./modelUrlCache";

// What is drawn stands in as plain elements; each mount is counted, and so is every loaded file
// the loader is told to drop.
const drawn = vi.hoisted(() => ({ mounts: 0, forgotten: [] as string[] }));
vi.mock("./FigureModel", async () => {
  const { useEffect } = await import("react");
  return {
    FigureModel: ({ modelPath }: { modelPath: string }) => {
      useEffect(() => {
        drawn.mounts++;
      }, []);
      return <div data-testid="model">{modelPath}</div>;
    },
  };
});
vi.mock("../bases/ModelBase", () => ({
  ModelBase: ({ url }: { url: string }) => <div data-testid="model">{url}</div>,
}));
vi.mock("./drawnFigures", () => ({ DrawnFigureMark: () => null }));
vi.mock("./gltfLoading", () => ({
  forgetGltf: (url: string) => drawn.forgotten.push(url),
}));

const figureId = "vorrith-03";
const baseId = "zibbo-base-01";

/** A host whose model files are listed in `files` (id to path); the lookups are counted. */
function installModelHost(files: Record<string, string | null>) {
  return installFakeBridge((message) => {
    if (message.cmd !== "get_local_model_path") throw `Command ${message.cmd} not found`;
    return JSON.stringify(files[String(message.args.petId)] ?? null);
  });
}

const lookups = (bridge: ReturnType<typeof installModelHost>, id: string) =>
  bridge.mock.calls.filter(([m]) => m.cmd === "get_local_model_path" && m.args.petId === id).length;

/** The control panel's record of an ended download, as this window hears of it. */
function downloadEndsElsewhere(id: string) {
  const before = localStorage.getItem(modelDownloadsStorageKey);
  recordModelDownload(id);
  const after = localStorage.getItem(modelDownloadsStorageKey);
  act(() => {
    window.dispatchEvent(
      new StorageEvent("storage", {
        key: modelDownloadsStorageKey,
        oldValue: before,
        newValue: after,
      }),
    );
  });
}

const shown = {
  figure: {
    id: figureId,
    element: () => (
      <FigureModelLoader
        petId={figureId}
        fallbackModelPath="/data/models/vorrith-03/model.glb"
        sourceKind="downloadable"
        scale={1}
        modelOffsetY={0}
        displayConfig={{}}
      />
    ),
  },
  base: {
    id: baseId,
    element: () => (
      <>
        <ModelBaseLoader baseId={baseId} scale={1} baseRadius={1} />
        <ModelBaseLoader baseId={baseId} scale={0.8} baseRadius={1} />
      </>
    ),
  },
};

beforeEach(() => {
  localStorage.clear();
  modelUrlCache.clear();
  drawn.mounts = 0;
  drawn.forgotten = [];
});
afterEach(() => {
  cleanup();
  removeFakeBridge();
});

describe.each(Object.entries(shown))("a %s downloaded again while shown", (_, { id, element }) => {
  it("is drawn once the download of its missing file ends", async () => {
    const files: Record<string, string | null> = { [id]: null };
    const bridge = installModelHost(files);
    render(element());
    await waitFor(() => expect(lookups(bridge, id)).toBeGreaterThan(0));
    expect(screen.queryAllByTestId("model")).toHaveLength(0);

    files[id] = `/data/models/${id}/model.glb`;
    downloadEndsElsewhere(id);
    await waitFor(() => expect(screen.queryAllByTestId("model").length).toBeGreaterThan(0));
    for (const model of screen.getAllByTestId("model")) {
      expect(model.textContent).toContain(encodeURIComponent(files[id]!));
    }
  });

  it("loads a replaced file anew, and ignores downloads of other models", async () => {
    const path = `/data/models/${id}/model.glb`;
    const bridge = installModelHost({ [id]: path });
    render(element());
    await waitFor(() => expect(screen.queryAllByTestId("model").length).toBeGreaterThan(0));
    const looked = lookups(bridge, id);

    downloadEndsElsewhere("kestu-07");
    expect(lookups(bridge, id)).toBe(looked);

    downloadEndsElsewhere(id);
    await waitFor(() => expect(lookups(bridge, id)).toBeGreaterThan(looked));
    await waitFor(() => expect(screen.queryAllByTestId("model").length).toBeGreaterThan(0));
    if (id === figureId) {
      // The drawn figure went, dropping its file, and came back with the file loaded anew.
      expect(drawn.mounts).toBe(2);
    } else {
      // Both stands of the base share one new load of the file.
      expect(drawn.forgotten.filter((url) => url.includes(encodeURIComponent(path)))).toHaveLength(
        1,
      );
    }
  });
});
