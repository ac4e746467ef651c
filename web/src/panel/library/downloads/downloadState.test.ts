import { describe, expect, it } from "vitest";
import {
  cachedLoaded,
  downloadFailed,
  downloadProgressed,
  downloadStarted,
  downloadSucceeded,
  initialDownloadState,
  type LibraryDownloadState,
} from "./downloadState";

describe("download bookkeeping", () => {
  it("keeps downloads that finished before the cached list answered", () => {
    const finished = downloadSucceeded(downloadStarted(initialDownloadState, "x"), "x");
    const loaded = cachedLoaded(finished, new Set(["y"]));
    expect([...loaded.cached].sort()).toEqual(["x", "y"]);
  });

  it.each<[string, (state: LibraryDownloadState) => LibraryDownloadState]>([
    ["succeeded", (state) => downloadSucceeded(state, "x")],
    ["failed", (state) => downloadFailed(state, "x", "broken")],
  ])("ignores progress that arrives after a download %s", (_, end) => {
    const running = downloadProgressed(downloadStarted(initialDownloadState, "x"), "x", 40);
    expect(running.progress).toEqual({ x: 40 });
    const ended = end(running);
    expect(downloadProgressed(ended, "x", 90)).toBe(ended);
    expect(downloadProgressed(initialDownloadState, "never", 5)).toBe(initialDownloadState);
  });
});
