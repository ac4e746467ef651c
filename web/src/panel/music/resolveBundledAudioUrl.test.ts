// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from "vitest";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { clearBundledAudioUrls, resolveBundledAudioUrl } from "./resolveBundledAudioUrl";

const src = "/audio/bgm_candidates/track-05.mp3";
const installed = "/opt/vellicor/resources/audio/bgm_candidates/track-05.mp3";

beforeEach(clearBundledAudioUrls);
afterEach(removeFakeBridge);

describe("resolveBundledAudioUrl", () => {
  it("answers the track's own address outside the shell", async () => {
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).resolves.toBe(src);
  });

  it("asks the host once per track and answers the installed file's asset address", async () => {
    const post = installFakeBridge(() => JSON.stringify(installed));
    const expected = `asset://localhost/${encodeURIComponent(installed)}`;
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).resolves.toBe(expected);
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).resolves.toBe(expected);
    expect(post.mock.calls.map(([message]) => message)).toEqual([
      { cmd: "get_bundled_audio_path", args: { trackId: "track-05.mp3" } },
    ]);
  });

  it("fails on a missing file and asks again next time", async () => {
    let path: string | null = null;
    const post = installFakeBridge(() => JSON.stringify(path));
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).rejects.toThrow(
      "Bundled background music is missing: track-05.mp3",
    );
    path = installed;
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).resolves.toContain("asset://");
    expect(post).toHaveBeenCalledTimes(2);
  });

  it("fails with the command's error and does not keep it", async () => {
    let fail = true;
    const post = installFakeBridge(() => {
      if (fail) throw "Unknown bundled background music track";
      return JSON.stringify(installed);
    });
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).rejects.toBe(
      "Unknown bundled background music track",
    );
    fail = false;
    await expect(resolveBundledAudioUrl("track-05.mp3", src)).resolves.toContain("asset://");
    expect(post).toHaveBeenCalledTimes(2);
  });
});
