// @vitest-environment jsdom
import { expect, it, vi } from "vitest";

it("tells the host once, and does nothing where the host has no notice handler", async () => {
  const { reportPageReady } = await import("./pageReady");
  expect(() => reportPageReady()).not.toThrow(); // an ordinary browser: no handler at all

  vi.resetModules();
  const postMessage = vi.fn();
  window.webkit = { messageHandlers: { pageReady: { postMessage } } };
  const fresh = await import("./pageReady");
  fresh.reportPageReady();
  fresh.reportPageReady();
  expect(postMessage).toHaveBeenCalledTimes(1);
  expect(postMessage).toHaveBeenCalledWith(null);
  delete window.webkit;
});
