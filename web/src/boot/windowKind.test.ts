// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from "vitest";
import { logger } from "@/state/logger";
import { installFakeBridge, removeFakeBridge } from "@/shell/testBridge";
import { detectWindowKind } from "./windowKind";

afterEach(() => {
  removeFakeBridge();
  delete window.__KESTU_WINDOW_LABEL__;
  vi.restoreAllMocks();
});

describe("detectWindowKind", () => {
  it.each<[string, string, boolean, string | undefined, string]>([
    ["the path in capitals", "/MAIN", true, "pet", "main"],
    ["the display path", "/pet", true, "main", "pet"],
    ["a trailing slash, label main-2", "/main/", true, "main-2", "main"],
    ["a plain browser at /", "/", false, undefined, "pet"],
    ["a plain browser at /main", "/main", false, undefined, "main"],
    ["label main at /", "/", true, "main", "main"],
    ["label Main at /", "/", true, "Main", "pet"],
    ["label pet at /index.html", "/index.html", true, "pet", "pet"],
  ])("%s", (_, path, bridge, label, kind) => {
    if (bridge) installFakeBridge();
    if (label !== undefined) window.__KESTU_WINDOW_LABEL__ = label;
    expect(detectWindowKind(path)).toBe(kind);
  });

  it("logs and takes the display window when the label cannot be read", () => {
    installFakeBridge();
    const error = vi.spyOn(logger, "error").mockImplementation(() => {});
    expect(detectWindowKind("/")).toBe("pet");
    expect(error).toHaveBeenCalledWith("Failed to detect window label", expect.any(Error));
  });
});
