// @vitest-environment jsdom
import { act, configure, renderHook, waitFor } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import type { IpcMessage } from "@/shell/bridge";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { readModelDownloadStamps } from "@/state/modelDownloads";
import { expectedAssetVersions } from "@/state/registry";
import { useLibraryDownloads } from "./useLibraryDownloads";

const missingText = "missing URL";

interface PendingDownload {
  progress(value: number): void;
  resolve(path: string): void;
  reject(text: string): void;
}

// A host whose downloads stay open until the test answers them; the cached list too, when the
// test passes a promise of it.
function installDownloadHost(cached: unknown[] | Promise<unknown[]> = []) {
  const pending = new Map<string, PendingDownload>();
  const bridge = installFakeBridge(async (message: IpcMessage) => {
    if (message.cmd === "list_cached_models") return JSON.stringify(await cached);
    if (message.cmd !== "download_model_asset") throw `Command ${message.cmd} not found`;
    const channel = Number(String(message.args.onProgress).replace("__CHANNEL__:", ""));
    return new Promise((resolve, reject) => {
      pending.set(String(message.args.petId), {
        progress: (value) => window.__KESTU_IPC__?.deliver(channel, { progress: value }),
        resolve: (path) => resolve(JSON.stringify(path)),
        reject,
      });
    });
  });
  return { bridge, pending };
}

// A busy machine must not turn slowness into failures.
vi.setConfig({ testTimeout: 60_000 });
configure({ asyncUtilTimeout: 15_000 });

afterEach(removeFakeBridge);

const info = { downloadPath: "/static/pets/x/model.glb", assetVersion: "2", sha256: "", bytes: 9 };

describe("useLibraryDownloads", () => {
  it("loads the cached set once, keeping only current versions", async () => {
    const [downloadable, version] = Object.entries(expectedAssetVersions)[0] ?? ["", ""];
    const { bridge } = installDownloadHost([
      { assetId: downloadable, version: `${version}-old` },
      { assetId: "hand-made", version: null },
    ]);
    const { result, rerender } = renderHook(() => useLibraryDownloads(missingText));
    await waitFor(() => expect(result.current.state.cached.has("hand-made")).toBe(true));
    expect(result.current.state.cached.has(downloadable)).toBe(false);
    rerender();
    expect(bridge.mock.calls.filter(([m]) => m.cmd === "list_cached_models")).toHaveLength(1);
  });

  it("keeps a download that finished before the cached list answered", async () => {
    let answerList: (models: unknown[]) => void = () => {};
    const { bridge, pending } = installDownloadHost(
      new Promise((resolve) => {
        answerList = resolve;
      }),
    );
    const { result } = renderHook(() => useLibraryDownloads(missingText));
    await waitFor(() =>
      expect(bridge.mock.calls.some(([m]) => m.cmd === "list_cached_models")).toBe(true),
    );
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = result.current.startAssetDownload("x", info);
    });
    await waitFor(() => expect(pending.has("x")).toBe(true));
    await act(async () => {
      pending.get("x")?.resolve("/m/x/model.glb");
      await done;
    });
    expect(result.current.state.cached.has("x")).toBe(true);
    await act(async () => {
      answerList([{ assetId: "hand-made", version: null }]);
      await Promise.resolve();
    });
    await waitFor(() => expect(result.current.state.cached.has("hand-made")).toBe(true));
    expect(result.current.state.cached.has("x")).toBe(true);
  });

  it("sends no size, digest or version that the catalogue does not give", async () => {
    const { bridge, pending } = installDownloadHost();
    const { result } = renderHook(() => useLibraryDownloads(missingText));
    act(() => {
      void result.current.startAssetDownload("x", { downloadPath: "/static/pets/x/model.glb" });
    });
    await waitFor(() => expect(pending.has("x")).toBe(true));
    const sent = bridge.mock.calls.find(([m]) => m.cmd === "download_model_asset")?.[0];
    expect(Object.keys(sent?.args ?? {}).sort()).toEqual(["onProgress", "petId", "url", "version"]);
    expect(sent?.args.version).toBe("1.0");
  });

  it("runs a download through progress to cached", async () => {
    const { pending } = installDownloadHost();
    const { result } = renderHook(() => useLibraryDownloads(missingText));
    let done: Promise<void> = Promise.resolve();
    act(() => {
      done = result.current.startAssetDownload("x", info);
    });
    expect(result.current.state.downloading.has("x")).toBe(true);
    expect(result.current.state.progress).toEqual({ x: 0 });
    await waitFor(() => expect(pending.has("x")).toBe(true));
    act(() => pending.get("x")?.progress(55.5));
    expect(result.current.state.progress.x).toBe(55.5);
    await act(async () => {
      pending.get("x")?.resolve("/m/x/model.glb");
      await done;
    });
    expect(result.current.state.downloading.size).toBe(0);
    expect(result.current.state.progress).toEqual({});
    expect(result.current.state.cached.has("x")).toBe(true);
  });

  it("tells the display window of a download that ended, also once the page has gone", async () => {
    localStorage.clear();
    const { pending } = installDownloadHost();
    const { result, unmount } = renderHook(() => useLibraryDownloads(missingText));
    let downloads: Promise<void>[] = [];
    act(() => {
      downloads = [
        result.current.startAssetDownload("x", info),
        result.current.startAssetDownload("y", info),
      ];
    });
    await waitFor(() => expect(pending.size).toBe(2));
    unmount();
    pending.get("x")?.resolve("/m/x/model.glb");
    pending.get("y")?.reject("Failed to download y: 404 Not Found");
    await Promise.all(downloads);
    expect(Object.keys(readModelDownloadStamps())).toEqual(["x"]);
  });

  it("marks a failure after progress, leaves other downloads alone, and clears on retry", async () => {
    const { pending } = installDownloadHost();
    const { result } = renderHook(() => useLibraryDownloads(missingText));
    let first: Promise<void> = Promise.resolve();
    act(() => {
      first = result.current.startAssetDownload("x", info);
      void result.current.startAssetDownload("y", info);
    });
    await waitFor(() => expect(pending.size).toBe(2));
    act(() => {
      pending.get("x")?.progress(30);
      pending.get("y")?.progress(70);
    });
    await act(async () => {
      pending.get("x")?.reject("Downloaded model size mismatch");
      await first;
    });
    const state = result.current.state;
    expect(state.failed.has("x")).toBe(true);
    expect(state.lastError).toBe("Downloaded model size mismatch");
    expect(state.progress).toEqual({ y: 70 });
    expect([...state.downloading]).toEqual(["y"]);

    act(() => {
      void result.current.startAssetDownload("x", info);
    });
    expect(result.current.state.failed.has("x")).toBe(false);
    expect(result.current.state.lastError).toBeNull();
  });

  it("fails at once without a download path, and the error can be dismissed", async () => {
    const { bridge } = installDownloadHost();
    const { result } = renderHook(() => useLibraryDownloads(missingText));
    await act(async () => {
      await result.current.startAssetDownload("x", undefined);
      await result.current.startAssetDownload("y", { ...info, downloadPath: "" });
    });
    expect([...result.current.state.failed].sort()).toEqual(["x", "y"]);
    expect(result.current.state.lastError).toBe(missingText);
    expect(bridge.mock.calls.some(([m]) => m.cmd === "download_model_asset")).toBe(false);
    act(() => result.current.dismissError());
    expect(result.current.state.lastError).toBeNull();
    expect(result.current.state.failed.size).toBe(2);
  });
});
