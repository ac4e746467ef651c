// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { WINDOW_CONFIGURED_EVENT } from "@/shell";
import type { EffectiveMode } from "../stage/camera";

/**
 * A window whose window manager applies each move and resize `lag` ms after it is asked for,
 * reporting every applied frame as the shell does. Sizes are asked for in logical pixels and
 * places in physical ones, which the shell rounds down to whole logical pixels (at a scale of 2 an
 * odd place lands one pixel short). A window manager that keeps the window where it is answers a
 * move with the frame unchanged. Reading the window, or asking, takes `readLag` ms.
 */
class LateWindow {
  frame = { x: 700, y: 300, width: 264, height: 330 };
  constructor(
    public lag: number,
    private readonly options: { scale?: number; keepsPlace?: boolean; readLag?: number } = {},
  ) {
    const s = this.scale;
    this.frame = { x: 700 * s, y: 300 * s, width: 264 * s, height: 330 * s };
  }
  get scale() {
    return this.options.scale ?? 1;
  }
  private apply(change: Partial<LateWindow["frame"]>) {
    setTimeout(() => {
      this.frame = { ...this.frame, ...change };
      window.dispatchEvent(new Event(WINDOW_CONFIGURED_EVENT));
    }, this.lag);
  }
  private read<T>(value: () => T): Promise<T> {
    const lag = this.options.readLag ?? 0;
    if (lag === 0) return Promise.resolve(value());
    return new Promise((resolve) => setTimeout(() => resolve(value()), lag));
  }
  outerPosition = () => this.read(() => ({ x: this.frame.x, y: this.frame.y }));
  outerSize = () => this.read(() => ({ width: this.frame.width, height: this.frame.height }));
  scaleFactor = () => this.read(() => this.scale);
  // The shell's call returns as late as a read: the answer may come first.
  setPosition = (p: { x: number; y: number }) => {
    const s = this.scale;
    const placed = { x: Math.floor(p.x / s) * s, y: Math.floor(p.y / s) * s };
    this.apply(this.options.keepsPlace ? {} : placed);
    return this.read(() => undefined);
  };
  setSize = (size: { width: number; height: number }) => {
    this.apply({ width: size.width * this.scale, height: size.height * this.scale });
    return this.read(() => undefined);
  };
  centre = (): [number, number] => [
    this.frame.x + this.frame.width / 2,
    this.frame.y + this.frame.height / 2,
  ];
}

const shell = vi.hoisted(() => ({
  window: null as unknown,
  saved: [] as { x: number; y: number }[],
  // What the position file holds at start; by default the place the window starts at.
  file: null as [number, number] | null,
}));
vi.mock("@/shell", async (original) => {
  // The screen is 1920 x 1080 logical pixels at the window's scale.
  const scale = () => (shell.window as { scale?: number } | null)?.scale ?? 1;
  const monitor = () => {
    const area = {
      position: { x: 0, y: 0 },
      size: { width: 1920 * scale(), height: 1080 * scale() },
    };
    return { name: "screen", scaleFactor: scale(), ...area, workArea: area };
  };
  return {
    ...(await original<typeof import("@/shell")>()),
    getCurrentWindow: () => shell.window,
    currentMonitor: () => Promise.resolve(monitor()),
    primaryMonitor: () => Promise.resolve(monitor()),
    invoke: (cmd: string, args?: { x: number; y: number }) => {
      if (cmd === "save_window_position" && args) shell.saved.push(args);
      return Promise.resolve(
        cmd === "load_window_position" ? (shell.file ?? [700 * scale(), 300 * scale()]) : null,
      );
    },
  };
});
const { useWindowPlacement } = await import("./useWindowPlacement");

beforeEach(() => vi.useFakeTimers());
afterEach(() => vi.useRealTimers());

function mount(win: LateWindow, mode: EffectiveMode, factor: number, file?: [number, number]) {
  shell.window = win;
  shell.saved = [];
  shell.file = file ?? null;
  return renderHook(({ f }) => useWindowPlacement(mode, f, f), { initialProps: { f: factor } });
}

describe("sizing the display window with the wheel", () => {
  // Each row: the window manager's lag, the time between notches, the notches (+1 up, -1 down),
  // the scale factor.
  const upAndDown = [...Array<number>(60).fill(1), ...Array<number>(60).fill(-1)];
  it.each([
    ["single", 40, 1000, upAndDown, 1],
    ["showcase", 40, 1000, upAndDown, 1],
    // A loaded machine: each change shows long after it was asked for, notches keep coming.
    ["single", 1500, 700, upAndDown.slice(40, 80), 1],
    ["showcase", 1200, 900, [...upAndDown.slice(50, 70)], 1],
    // A HiDPI screen: half of every odd change of height is an odd physical place.
    ["single", 40, 1000, upAndDown, 2],
    ["showcase", 40, 1000, upAndDown, 2],
  ] as const)(
    "keeps the centre in the %s view (lag %s ms, a notch every %s ms)",
    async (mode, lag, every, notches, scale) => {
      const win = new LateWindow(lag, { scale });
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
      // Within one logical pixel.
      expect(Math.abs(x - cx)).toBeLessThanOrEqual(scale);
      expect(Math.abs(y - cy)).toBeLessThanOrEqual(scale);
      // The place is saved as the window has it, so that a restart opens it there.
      expect(shell.saved.at(-1)).toEqual({ x: win.frame.x, y: win.frame.y });
      unmount();
    },
  );

  // The answer comes before the page's next read of the window returns.
  it("goes on at once when the window manager keeps the window where it is", async () => {
    const win = new LateWindow(2, { keepsPlace: true, readLag: 10 });
    const { rerender, unmount } = mount(win, "single", 1.1);
    await vi.advanceTimersByTimeAsync(20000);
    const place = { x: win.frame.x, y: win.frame.y };
    for (const f of [1.15, 1.2, 1.25, 1.3, 1.35]) {
      rerender({ f });
      await vi.advanceTimersByTimeAsync(150);
    }
    // Each answer is taken as it comes: the last size is reached and saved shortly after the
    // last notch, not after waiting seconds for a place the window manager never gives.
    await vi.advanceTimersByTimeAsync(600);
    expect(win.frame).toEqual({ ...place, width: 324, height: 405 });
    expect(shell.saved.at(-1)).toEqual(place);
    unmount();
  });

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

describe("restarting after wheel notches", () => {
  // Each row: the scale, the notches of one cycle (in factors from 1.1). A cycle: the notches up,
  // a restart, the same notches down, a restart; a restart opens the window at the place saved, at
  // the size the factor gives, as the shell does.
  it.each([
    [1, [1.15, 1.2, 1.25, 1.3, 1.35]],
    [2, [1.15, 1.2, 1.25, 1.3, 1.35]],
    [1, [1.15]],
    [2, [1.15, 1.2, 1.25]],
  ])("opens where it was after every cycle (scale %s, notches %j)", async (scale, up) => {
    const down = [...up].reverse().slice(1).concat(1.1);
    const start = async (factor: number, file: [number, number]) => {
      const win = new LateWindow(40, { scale });
      const size = { width: Math.round(240 * factor), height: Math.round(300 * factor) };
      win.frame = {
        x: file[0],
        y: file[1],
        width: size.width * scale,
        height: size.height * scale,
      };
      const mounted = mount(win, "single", factor, file);
      await vi.advanceTimersByTimeAsync(5000);
      return { win, ...mounted };
    };
    const run = async (from: number, factors: number[], file: [number, number]) => {
      const { win, rerender, unmount } = await start(from, file);
      expect([win.frame.x, win.frame.y]).toEqual(file);
      for (const f of factors) {
        rerender({ f });
        await vi.advanceTimersByTimeAsync(150);
      }
      await vi.advanceTimersByTimeAsync(5000);
      const saved = shell.saved.at(-1)!;
      expect(saved).toEqual({ x: win.frame.x, y: win.frame.y });
      unmount();
      return [saved.x, saved.y] as [number, number];
    };
    const first: [number, number] = [700 * scale, 300 * scale];
    let grown: [number, number] | undefined;
    let place = first;
    for (let cycle = 0; cycle < 3; cycle++) {
      const big = await run(1.1, up, place);
      expect(big).toEqual(grown ?? big);
      grown = big;
      place = await run(up.at(-1)!, down, big);
      expect(place).toEqual(first);
    }
  });
});
