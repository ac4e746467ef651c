// @vitest-environment jsdom
import { cleanup, render, screen } from "@testing-library/react";
import { afterEach, describe, expect, it, vi } from "vitest";
import { logger } from "@/state/logger";
import { ControlPanelErrorBoundary } from "./ControlPanelErrorBoundary";

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function Throws({ value }: { value: unknown }): never {
  throw value;
}

describe("ControlPanelErrorBoundary", () => {
  it("renders its children while they render", () => {
    render(
      <ControlPanelErrorBoundary>
        <p>panel</p>
      </ControlPanelErrorBoundary>,
    );
    expect(screen.getByText("panel")).toBeTruthy();
  });

  it.each([
    ["an error", new Error("settings store exploded"), "settings store exploded"],
    ["an error without a message", new Error(""), "未知错误"],
    ["a thrown text", "plain text", "未知错误"],
  ])("shows the error screen for %s and logs it", (_, thrown, shown) => {
    const error = vi.spyOn(logger, "error").mockImplementation(() => {});
    vi.spyOn(console, "error").mockImplementation(() => {}); // React's own report
    render(
      <ControlPanelErrorBoundary>
        <Throws value={thrown} />
      </ControlPanelErrorBoundary>,
    );
    expect(screen.getByRole("heading").textContent).toBe("出错了");
    expect(screen.getByText("控制面板加载失败，请尝试重启应用。")).toBeTruthy();
    expect(screen.getByText(shown)).toBeTruthy();
    expect(screen.getByRole("button").textContent).toBe("重新加载");
    expect(error).toHaveBeenCalledWith(
      "Main window error",
      thrown,
      expect.stringContaining("Throws"),
    );
  });
});
