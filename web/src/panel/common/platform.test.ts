import { describe, expect, it } from "vitest";
import { detectPlatform, isUpdateSupported } from "./platform";

describe("detectPlatform", () => {
  it.each([
    ["Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36", "windows"],
    ["Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15", "macos"],
    ["Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/605.1.15 (KHTML, like Gecko)", "other"],
    ["Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) AppleWebKit/605.1.15", "other"],
    ["Mozilla/5.0 (Linux; ANDROID 14; Windows-like) AppleWebKit", "other"],
    ["", "other"],
    [undefined, "other"],
  ])("%j is %s", (userAgent, platform) => {
    expect(detectPlatform(userAgent)).toBe(platform);
  });

  it("offers updates on Windows and macOS only", () => {
    expect([isUpdateSupported("windows"), isUpdateSupported("macos")]).toEqual([true, true]);
    expect(isUpdateSupported("other")).toBe(false);
  });
});
