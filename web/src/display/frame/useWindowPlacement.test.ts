// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { WINDOW_CONFIGURED_EVENT } from "@/shell";
import type { EffectiveMode } from "../stage/camera";

/**
 * A window whose window manager applies each move and resize `lag` ms after it is asked for,
 * reporting every applied frame as the shell does.
 */
class LateWindow {
  frame = { x: 700, y: 300, width: 264, height: 330 };
  constructor(public lag: number) {}
  private apply(change: Partial<LateWindow["frame"]>) {
    setTimeout(() => {
      this.frame = { ...this.frame, ...change };
      window.dispatchEvent(new Event(WINDOW_CONFIGURED_EVENT));
    }, this.lag);
  }
  outerPosition = () => Promise.resolve({ x: this.frame.x, y: this.frame.y });
  outerSize = () => Promise.resolve({ width: this.frame.width, height: this.frame.height });
  scaleFactor = () => Promise.resolve(1);
  setPosition = (p: { x: number; y: number }) => Promise.resolve(this.apply({ x: p.x, y: p.y }));
  setSize = (s: { width: number; height: number }) =>
    Promise.resolve(this.apply({ width: s.width, height: s.height }));
  centre = (): [number, number] => [
    this.frame.x + this.frame.width / 2,
    this.frame.y + this.frame.height / 2,
  ];
}

const shell = vi.hoisted(() => ({ window: null as unknown }));
vi.mock("@/shell", async (original) => {
  const area = { position: { x: 0, y: 0 }, size: { width: 1920, height: 1080 } };
  const monitor = { name: "screen", scaleFactor: 1, ...area, workArea: area };
  return {
    ...(await original<typeof import("@/shell")>()),
    getCurrentWindow: () => shell.window,
    currentMonitor: () => Promise.resolve(monitor),
    primaryMonitor: () => Promise.resolve(monitor),
    invoke: (cmd: string) => Promise.resolve(cmd === "load_window_position" ? [700, 300] : null),
  };
});
const { useWindowPlacement } = await import("./useWindowPlacement");

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function mount(win: LateWindow, mode: EffectiveMode, factor: number) {
  shell.window = win;
  return renderHook(({ f }) => useWindowPlacement(mode, f, f), { initialProps: { f: factor } });
}

describe("sizing the display window with the wheel", () => {
  // Each row: the window manager's lag, the time between notches, the notches (+1 up, -1 down).
  const upAndDown = [...Array<number>(60).fill(1), ...Array<number>(60).fill(-1)];
  it.each([
    ["single", 40, 1000, upAndDown],
    ["showcase", 40, 1000, upAndDown],
    // A loaded machine: each change shows long after it was asked for, notches keep coming.
    ["single", 1500, 700, upAndDown.slice(40, 80)],
    ["showcase", 1200, 900, [...upAndDown.slice(50, 70)]],
  ] as const)(
    "keeps the centre in the %s view (lag %s ms, a notch every %s ms)",
    async (mode, lag, every, notches) => {
      const win = new LateWindow(lag);
      let factor = mode === "single" ? 1.1 : 1.2;
      const { rerender, unmount } = mount(win, mode, factor);
      await vi.advanceTimersByTimeAsync(20000);
      const [cx, cy] = win.centre();
      for (const step of notches) {
        factor = Math.min(2, Math.max(0.5, factor + 0.05 * step));
        rerender({ f: factor });
        await vi.advanceTimersByTimeAsync(every);
      }
      await vi.advanceTimersByTimeAsync(20000);
      const [x, y] = win.centre();
      expect(Math.abs(x - cx)).toBeLessThanOrEqual(1);
      expect(Math.abs(y - cy)).toBeLessThanOrEqual(1);
      unmount();
    },
  );

  it("keeps the centre the user dragged the window to", async () => {
    const win = new LateWindow(40);
    const { rerender, unmount } = mount(win, "single", 1.1);
    await vi.advanceTimersByTimeAsync(5000);
    rerender({ f: 1.15 });
    await vi.advanceTimersByTimeAsync(1000);
    win.frame = { ...win.frame, x: 300, y: 200 }; // the user drags it away
    const [cx, cy] = win.centre();
    for (const f of [1.2, 1.25, 1.3]) {
      rerender({ f });
      await vi.advanceTimersByTimeAsync(1000);
    }
    const [x, y] = win.centre();
    expect(Math.abs(x - cx)).toBeLessThanOrEqual(1);
    expect(Math.abs(y - cy)).toBeLessThanOrEqual(1);
    unmount();
  });
});
