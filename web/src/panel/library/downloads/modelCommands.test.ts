// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import type { IpcMessage } from "@/shell/bridge";
import { openChannelCount } from "@/shell/channel";
import { downloadModelAsset, getLocalModelPath, listCachedAssetIds } from "./modelCommands";

afterEach(removeFakeBridge);

function channelIdOf(message: IpcMessage): number {
  return Number(String(message.args.onProgress).replace("__CHANNEL__:", ""));
}

describe("listCachedAssetIds", () => {
  const models = [
    { assetId: "current", version: "2.0" },
    { assetId: "old", version: "1.0" },
    { assetId: "unversioned", version: null },
    { assetId: "unknown-to-catalogue", version: "9" },
    { assetId: "no-expectation", version: null },
  ];

  it("keeps entries whose version is the expected one or for which none is expected", async () => {
    installFakeBridge(() => JSON.stringify(models));
    const ids = await listCachedAssetIds({
      current: "2.0",
      old: "2.0",
      unversioned: "1.0",
      "no-expectation": "",
    });
    expect([...ids].sort()).toEqual(["current", "no-expectation", "unknown-to-catalogue"]);
  });

  it("keeps every entry without a map, and answers an empty set on failure", async () => {
    installFakeBridge(() => JSON.stringify(models));
    expect((await listCachedAssetIds()).size).toBe(5);
    installFakeBridge(() => {
      throw "disk gone";
    });
    expect((await listCachedAssetIds({})).size).toBe(0);
  });

  it("does not take inherited names for expectations", async () => {
    installFakeBridge(() => JSON.stringify([{ assetId: "constructor", version: "1" }]));
    expect([...(await listCachedAssetIds({}))]).toEqual(["constructor"]);
  });
});

describe("getLocalModelPath", () => {
  it("answers the path, null, or null on failure", async () => {
    const bridge = installFakeBridge(() => JSON.stringify("/data/models/a/model.glb"));
    expect(await getLocalModelPath("a")).toBe("/data/models/a/model.glb");
    expect(bridge.mock.calls[0]?.[0]).toEqual({
      cmd: "get_local_model_path",
      args: { petId: "a" },
    });
    installFakeBridge(() => "null");
    expect(await getLocalModelPath("a")).toBeNull();
    installFakeBridge(() => {
      throw "Invalid pet id";
    });
    expect(await getLocalModelPath("../a")).toBeNull();
  });
});

describe("downloadModelAsset", () => {
  it("sends the arguments, passes progress messages on and closes its channel", async () => {
    const seen: number[] = [];
    const channelsBefore = openChannelCount();
    const bridge = installFakeBridge((message) => {
      const id = channelIdOf(message);
      window.__KESTU_IPC__?.deliver(id, { progress: 12.5 });
      window.__KESTU_IPC__?.deliver(id, { progress: 100 });
      return JSON.stringify("/data/models/a/model.glb");
    });
    const path = await downloadModelAsset({
      assetId: "a",
      downloadPath: "static/pets/a/model.glb",
      version: "3.1",
      sha256: "ab".repeat(32),
      bytes: 2048,
      onProgress: (value) => seen.push(value),
    });
    expect(path).toBe("/data/models/a/model.glb");
    expect(seen).toEqual([12.5, 100]);
    const message = bridge.mock.calls[0]?.[0] as IpcMessage;
    expect(message.cmd).toBe("download_model_asset");
    expect(message.args).toEqual({
      petId: "a",
      url: `https://${__OFFICIAL_ASSET_HOST__}/static/pets/a/model.glb`,
      version: "3.1",
      expectedSha256: "ab".repeat(32),
      expectedBytes: 2048,
      onProgress: expect.stringMatching(/^__CHANNEL__:\d+$/),
    });
    expect(openChannelCount()).toBe(channelsBefore);
  });

  it.each([
    [undefined, "1.0"],
    [null, null],
    ["", ""],
  ])("version %j is sent as %j", async (version, sent) => {
    const bridge = installFakeBridge(() => '"/p"');
    await downloadModelAsset({ assetId: "a", downloadPath: "/x.glb", version });
    expect((bridge.mock.calls[0]?.[0] as IpcMessage).args.version).toBe(sent);
  });

  it("rejects with the host's text and still closes the channel", async () => {
    const channelsBefore = openChannelCount();
    const onProgress = vi.fn();
    installFakeBridge((message) => {
      window.__KESTU_IPC__?.deliver(channelIdOf(message), { progress: 40 });
      throw "SHA-256 mismatch";
    });
    await expect(
      downloadModelAsset({ assetId: "a", downloadPath: "http://h.test/x.glb", onProgress }),
    ).rejects.toBe("SHA-256 mismatch");
    expect(onProgress).toHaveBeenCalledWith(40);
    expect(openChannelCount()).toBe(channelsBefore);
  });
});
