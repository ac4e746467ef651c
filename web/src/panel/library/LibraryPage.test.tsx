// @vitest-environment jsdom
import {
  act,
  cleanup,
  configure,
  fireEvent,
  render,
  screen,
  waitFor,
  within,
} from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import type { IpcMessage } from "@/shell/bridge";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { expectedAssetVersions, findCatalogFigure } from "@/state/registry";
import { figureNamesEn } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { customFigure } from "@/state/testing/fakeHost";
import { LibraryPage } from "./LibraryPage";

// kestu2 stands for a catalogue entry that lost its download path.
vi.mock("@/state/registry", async (importOriginal) => {
  const original = await importOriginal<typeof import("@/state/registry")>();
  return {
    ...original,
    figureDownloadInfo: (id: string) =>
      id === "kestu2" ? undefined : original.figureDownloadInfo(id),
  };
});

interface HostScript {
  cached: { assetId: string; version: string | null }[];
  localPaths: Record<string, string | null>;
  thumbnails: Record<string, string | null>;
  download?: (message: IpcMessage, progress: (value: number) => void) => Promise<unknown>;
}

let host: HostScript;
let bridge: ReturnType<typeof installFakeBridge>;

function callsOf(cmd: string) {
  return bridge.mock.calls.map(([message]) => message).filter((message) => message.cmd === cmd);
}

beforeEach(() => {
  host = { cached: [], localPaths: {}, thumbnails: {} };
  bridge = installFakeBridge(async (message) => {
    switch (message.cmd) {
      case "list_cached_models":
        return JSON.stringify(host.cached);
      case "get_local_model_path":
        return JSON.stringify(host.localPaths[String(message.args.petId)] ?? null);
      case "get_custom_thumbnail_path":
        return JSON.stringify(host.thumbnails[String(message.args.id)] ?? null);
      case "save_app_settings":
        return "null";
      case "download_model_asset": {
        const channel = Number(String(message.args.onProgress).replace("__CHANNEL__:", ""));
        const progress = (value: number) =>
          window.__KESTU_IPC__?.deliver(channel, { progress: value });
        return JSON.stringify(await host.download!(message, progress));
      }
      default:
        throw `Command ${message.cmd} not found`;
    }
  });
  usePetStore.setState({
    language: "en",
    displayMode: "showcase",
    singleBaseId: "none",
    displayBaseEnabled: false,
  });
  useCustomFigureStore.setState({ figures: [] });
});

// The page draws every catalogue card; a busy machine must not turn slowness into failures.
vi.setConfig({ testTimeout: 60_000 });
configure({ asyncUtilTimeout: 15_000 });

afterEach(() => {
  cleanup();
  removeFakeBridge();
});

function renderPage() {
  const onShowDisplay = vi.fn();
  const onActiveSeriesChange = vi.fn();
  render(
    <main>
      <LibraryPage onShowDisplay={onShowDisplay} onActiveSeriesChange={onActiveSeriesChange} />
    </main>,
  );
  return { onShowDisplay, onActiveSeriesChange };
}

function card(id: string): HTMLElement {
  const element = document.querySelector<HTMLElement>(
    `[data-figure-id="${id}"], [data-accessory-id="${id}"]`,
  );
  if (!element) throw new Error(`no card ${id}`);
  return element;
}

const cachedLoaded = () => waitFor(() => expect(callsOf("list_cached_models")).toHaveLength(1));

describe("LibraryPage sections", () => {
  it("shows the series in order, with bases where a series has them, and no custom section", async () => {
    renderPage();
    await cachedLoaded();
    const sections = [...document.querySelectorAll("section[data-series-id]")];
    expect(sections.map((s) => [s.id, s.getAttribute("data-series-id")])).toEqual([
      ["figure-series-kestu", "kestu"],
      ["figure-series-zibbo", "zibbo"],
      ["figure-series-vorrith", "vorrith"],
      ["figure-series-nimbrelFolk", "nimbrelFolk"],
    ]);
    const kestu = within(sections[0] as HTMLElement);
    expect(kestu.getByText("KESTU Series")).toBeTruthy();
    // six figures and six bases
    expect(kestu.getAllByText("6 items")).toHaveLength(2);
    expect(kestu.getByText("Local Bases")).toBeTruthy();
    expect(within(sections[2] as HTMLElement).queryByText("Local Bases")).toBeNull();
  });

  it("lists the user's figures first and shows one with its saved thumbnail", async () => {
    const record = customFigure("user-1", { name: "moss", description: "" });
    useCustomFigureStore.setState({ figures: [record, customFigure("user-2", { name: "" })] });
    host.thumbnails["user-1"] = "/data/custom-models/user-1/thumbnail.png";
    const { onShowDisplay } = renderPage();
    const first = document.querySelector("section[data-series-id]");
    expect(first?.id).toBe("figure-series-custom");
    expect(within(first as HTMLElement).getByText("2 items")).toBeTruthy();
    await waitFor(() =>
      expect(card("user-1").querySelector("img")?.getAttribute("src")).toBe(
        `asset://localhost/${encodeURIComponent("/data/custom-models/user-1/thumbnail.png")}`,
      ),
    );
    expect(card("user-2").textContent).toContain("P");
    expect(within(card("user-1")).getByText("figure.glb")).toBeTruthy();

    fireEvent.click(within(card("user-1")).getByRole("button", { name: "Display" }));
    expect(usePetStore.getState().currentPet).toMatchObject({ id: "user-1", rarity: "LOCAL" });
    expect(usePetStore.getState().displayMode).toBe("single");
    expect(onShowDisplay).toHaveBeenCalledTimes(1);
  });
});

describe("LibraryPage figure actions", () => {
  it("shows a shipped figure at once, without asking for a local path", async () => {
    const { onShowDisplay } = renderPage();
    await cachedLoaded();
    const zibbo = findCatalogFigure("zibbo-01")!;
    fireEvent.click(within(card("zibbo-01")).getByRole("button", { name: "Show" }));
    await waitFor(() => expect(onShowDisplay).toHaveBeenCalledTimes(1));
    expect(callsOf("get_local_model_path")).toHaveLength(0);
    expect(usePetStore.getState().currentPet).toMatchObject({
      id: "zibbo-01",
      modelPath: zibbo.model_path,
      rarity: zibbo.rarity,
    });
    expect(usePetStore.getState().displayMode).toBe("single");
  });

  it("shows a cached figure from its local path, and falls back to the catalogue path", async () => {
    host.cached = [
      { assetId: "kestu1", version: expectedAssetVersions.kestu1 ?? null },
      { assetId: "kestu4", version: expectedAssetVersions.kestu4 ?? null },
      { assetId: "kestu5", version: "outdated" },
    ];
    host.localPaths.kestu1 = "/data/models/kestu1/model.glb";
    const { onShowDisplay } = renderPage();
    await waitFor(() => within(card("kestu1")).getByRole("button", { name: "Show" }));
    expect(within(card("kestu5")).getByRole("button", { name: "Download" })).toBeTruthy();

    fireEvent.click(within(card("kestu1")).getByRole("button", { name: "Show" }));
    await waitFor(() => expect(onShowDisplay).toHaveBeenCalledTimes(1));
    expect(usePetStore.getState().currentPet).toMatchObject({
      id: "kestu1",
      modelPath: "/data/models/kestu1/model.glb",
      name: figureNamesEn.kestu1?.name,
    });

    fireEvent.click(within(card("kestu4")).getByRole("button", { name: "Show" }));
    await waitFor(() => expect(onShowDisplay).toHaveBeenCalledTimes(2));
    expect(usePetStore.getState().currentPet.modelPath).toBe(
      findCatalogFigure("kestu4")!.model_path,
    );
    expect(within(card("kestu4")).getByText("Showing")).toBeTruthy();
  });

  it("downloads a figure with progress and then offers to show it", async () => {
    let finish: (path: string) => void = () => {};
    let report: (value: number) => void = () => {};
    host.download = (_message, progress) => {
      report = progress;
      return new Promise((resolve) => (finish = resolve));
    };
    renderPage();
    await cachedLoaded();
    fireEvent.click(within(card("vorrith-01")).getByRole("button", { name: "Download" }));
    const button = within(card("vorrith-01")).getByRole("button", { name: "Downloading 0%" });
    expect((button as HTMLButtonElement).disabled).toBe(true);
    const [call] = callsOf("download_model_asset");
    const figure = findCatalogFigure("vorrith-01")!;
    expect(call?.args).toMatchObject({
      petId: "vorrith-01",
      url: `https://${__OFFICIAL_ASSET_HOST__}${figure.download_path}`,
      version: figure.asset_version,
      expectedSha256: figure.sha256,
      expectedBytes: figure.bytes,
    });
    act(() => report(41.6));
    expect(
      within(card("vorrith-01")).getByRole("button", { name: "Downloading 42%" }),
    ).toBeTruthy();
    await act(async () => finish("/data/models/vorrith-01/model.glb"));
    expect(within(card("vorrith-01")).getByRole("button", { name: "Show" })).toBeTruthy();
  });

  it("shows a failed download in the alert and offers a retry", async () => {
    host.download = async (_message, progress) => {
      progress(30);
      throw "Downloaded model SHA-256 mismatch";
    };
    renderPage();
    await cachedLoaded();
    fireEvent.click(within(card("nimbrel-01")).getByRole("button", { name: "Download" }));
    const alert = await screen.findByRole("alert");
    expect(alert.textContent).toContain("Download failed: Downloaded model SHA-256 mismatch");
    expect(within(card("nimbrel-01")).getByRole("button", { name: "Retry" })).toBeTruthy();
    fireEvent.click(within(alert).getByRole("button", { name: "Dismiss" }));
    expect(screen.queryByRole("alert")).toBeNull();
  });

  it("marks a figure without a download path failed without calling the host", async () => {
    renderPage();
    await cachedLoaded();
    fireEvent.click(within(card("kestu2")).getByRole("button", { name: "Download" }));
    expect((await screen.findByRole("alert")).textContent).toContain(
      "The asset manifest is missing a download URL.",
    );
    expect(within(card("kestu2")).getByRole("button", { name: "Retry" })).toBeTruthy();
    expect(callsOf("download_model_asset")).toHaveLength(0);
  });
});

describe("LibraryPage detail dialog", () => {
  it("says Show this figure for the displayed ready figure and closes when showing it", async () => {
    const { onShowDisplay } = renderPage();
    await cachedLoaded();
    fireEvent.click(within(card("zibbo-02")).getByRole("button", { name: "Show" }));
    await waitFor(() => expect(onShowDisplay).toHaveBeenCalledTimes(1));

    fireEvent.click(within(card("zibbo-02")).getAllByRole("button")[0]!);
    const dialog = screen.getByRole("dialog");
    expect(within(dialog).getByText("Free figure")).toBeTruthy();
    fireEvent.click(within(dialog).getByRole("button", { name: "Show this figure" }));
    await waitFor(() => expect(onShowDisplay).toHaveBeenCalledTimes(2));
    expect(screen.queryByRole("dialog")).toBeNull();
  });

  it("stays open while a download starts from it, and closes on the overlay or ×", async () => {
    host.download = () => new Promise(() => {});
    renderPage();
    await cachedLoaded();
    fireEvent.click(within(card("vorrith-02")).getAllByRole("button")[0]!);
    const dialog = screen.getByRole("dialog");
    fireEvent.click(within(dialog).getByRole("button", { name: "Download" }));
    const wide = within(dialog).getByRole("button", { name: "Downloading" });
    expect((wide as HTMLButtonElement).disabled).toBe(true);
    fireEvent.click(dialog);
    expect(screen.getByRole("dialog")).toBeTruthy();
    fireEvent.click(dialog.parentElement!);
    expect(screen.queryByRole("dialog")).toBeNull();

    fireEvent.click(within(card("vorrith-02")).getAllByRole("button")[0]!);
    fireEvent.click(screen.getByRole("button", { name: "Close details" }));
    expect(screen.queryByRole("dialog")).toBeNull();
  });
});

describe("LibraryPage model bases", () => {
  it("selects a cached base for the single view without switching bases on", async () => {
    host.cached = [{ assetId: "kestu-base-01", version: expectedAssetVersions["kestu-base-01"]! }];
    const { onShowDisplay } = renderPage();
    await waitFor(() =>
      expect(card("kestu-base-01").getAttribute("data-availability")).toBe("ready"),
    );
    fireEvent.click(card("kestu-base-01"));
    expect(usePetStore.getState()).toMatchObject({
      singleBaseId: "kestu-base-01",
      displayMode: "single",
      displayBaseEnabled: false,
    });
    expect(onShowDisplay).toHaveBeenCalledTimes(1);
    expect(within(card("kestu-base-01")).getByText("Active")).toBeTruthy();
    expect(callsOf("download_model_asset")).toHaveLength(0);
  });

  it("downloads a base that is not on disk, under its model base id", async () => {
    host.download = async (_message, progress) => {
      progress(100);
      return "/data/models/zibbo-base-02/model.glb";
    };
    const { onShowDisplay } = renderPage();
    await cachedLoaded();
    expect(within(card("zibbo-base-02")).getByText("Download")).toBeTruthy();
    fireEvent.click(card("zibbo-base-02"));
    await waitFor(() =>
      expect(card("zibbo-base-02").getAttribute("data-availability")).toBe("ready"),
    );
    expect(callsOf("download_model_asset")[0]?.args).toMatchObject({
      petId: "zibbo-base-02",
      version: expectedAssetVersions["zibbo-base-02"],
    });
    expect(onShowDisplay).not.toHaveBeenCalled();
    expect(usePetStore.getState().singleBaseId).toBe("none");
  });
});
