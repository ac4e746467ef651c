// @vitest-environment jsdom
import { afterEach, describe, expect, it } from "vitest";
import { Channel, openChannelCount } from "./channel";
import { listen, type ShellEvent } from "./event";
import { invoke } from "./invoke";
import { installFakeBridge, removeFakeBridge } from "./testBridge";

afterEach(removeFakeBridge);

describe("invoke", () => {
  it.each([
    ["null", null],
    ['{"b":[1,"x"],"a":true}', { b: [1, "x"], a: true }],
    ['"/tmp/model.glb"', "/tmp/model.glb"],
    ["42", 42],
  ])("parses the answer text %s", async (text, value) => {
    installFakeBridge(() => text);
    await expect(invoke("some_command")).resolves.toEqual(value);
  });

  it.each([
    ["an error object", new Error("Invalid pet_id length")],
    ["a plain text", "Invalid pet_id length"],
  ])("rejects with the host's error text given as %s", async (_, rejection) => {
    installFakeBridge(() => {
      throw rejection;
    });
    await expect(invoke("get_local_model_path", { petId: "" })).rejects.toBe(
      "Invalid pet_id length",
    );
  });

  it("rejects with a text when there is no host", async () => {
    await expect(invoke("list_custom_figures")).rejects.toBe("IPC bridge unavailable");
  });

  it("sends the command with plain arguments: undefined keys dropped, channels as their id text", async () => {
    const post = installFakeBridge();
    const channel = new Channel();
    await invoke("download_model_asset", {
      petId: "kestu1",
      version: undefined,
      onProgress: channel,
    });
    expect(post).toHaveBeenCalledWith({
      cmd: "download_model_asset",
      args: { petId: "kestu1", onProgress: `__CHANNEL__:${channel.id}` },
    });
    channel.close();
  });

  it("sends an empty object for a command without arguments", async () => {
    const post = installFakeBridge();
    await invoke("list_cached_models");
    expect(post).toHaveBeenCalledWith({ cmd: "list_cached_models", args: {} });
  });
});

describe("channels", () => {
  it("delivers host messages to the channel's callback until it is closed", () => {
    const received: unknown[] = [];
    const first = new Channel((m) => received.push(["first", m]));
    const second = new Channel((m) => received.push(["second", m]));
    expect(second.id).not.toBe(first.id);
    window.__KESTU_IPC__!.deliver(second.id, { progress: 40 });
    window.__KESTU_IPC__!.deliver(first.id, { progress: 100 });
    first.close();
    window.__KESTU_IPC__!.deliver(first.id, { progress: 1 });
    expect(received).toEqual([
      ["second", { progress: 40 }],
      ["first", { progress: 100 }],
    ]);
    second.close();
  });
});

describe("events", () => {
  it("subscribes with a channel, delivers events and unsubscribes", async () => {
    const post = installFakeBridge(({ cmd }) => (cmd === "plugin:event|listen" ? "7" : "null"));
    const seen: ShellEvent<null>[] = [];
    const stop = await listen<null>("custom-figures-changed", (e) => seen.push(e));

    const listenCall = post.mock.calls[0]![0];
    expect(listenCall.cmd).toBe("plugin:event|listen");
    expect(listenCall.args.event).toBe("custom-figures-changed");
    const channelId = listenCall.args.handler as number;
    expect(typeof channelId).toBe("number");

    const event = { event: "custom-figures-changed", id: 7, payload: null };
    window.__KESTU_IPC__!.deliver(channelId, event);
    stop();
    window.__KESTU_IPC__!.deliver(channelId, event);
    expect(seen).toEqual([event]);
    expect(post).toHaveBeenLastCalledWith({
      cmd: "plugin:event|unlisten",
      args: { event: "custom-figures-changed", eventId: 7 },
    });
  });

  it("rejects with the refusal text and keeps no channel open", async () => {
    installFakeBridge(() => {
      throw new Error("Command plugin:event|listen not allowed by ACL");
    });
    const before = openChannelCount();
    await expect(listen("custom-figures-changed", () => {})).rejects.toBe(
      "Command plugin:event|listen not allowed by ACL",
    );
    expect(openChannelCount()).toBe(before);
  });
});
