// @vitest-environment jsdom
import { act, cleanup, renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { logger } from "./logger";
import { usePetStore } from "./store/usePetStore";
import { useUiSounds } from "./uiSounds";

// Records what a sound schedules on a context whose clock stands at 10 s.
class FakeParam {
  steps: [string, number, number][] = [];
  setValueAtTime(value: number, at: number) {
    this.steps.push(["set", value, at]);
  }
  linearRampToValueAtTime(value: number, at: number) {
    this.steps.push(["linear", value, at]);
  }
  exponentialRampToValueAtTime(value: number, at: number) {
    this.steps.push(["exponential", value, at]);
  }
}
class FakeContext {
  static created = 0;
  static oscillators: { type: string; frequency: FakeParam; start: number; stop: number }[] = [];
  static gains: FakeParam[] = [];
  currentTime = 10;
  destination = {};
  constructor() {
    FakeContext.created += 1;
  }
  createOscillator() {
    const oscillator = {
      type: "sine",
      frequency: new FakeParam(),
      start: Number.NaN,
      stop: Number.NaN,
      connect: () => {},
    };
    FakeContext.oscillators.push(oscillator);
    return {
      set type(value: string) {
        oscillator.type = value;
      },
      frequency: oscillator.frequency,
      connect: () => {},
      start: (at: number) => (oscillator.start = at),
      stop: (at: number) => (oscillator.stop = at),
    };
  }
  createGain() {
    const gain = new FakeParam();
    FakeContext.gains.push(gain);
    return { gain, connect: () => {} };
  }
}

const w = window as unknown as { AudioContext?: unknown; webkitAudioContext?: unknown };

beforeEach(() => {
  FakeContext.created = 0;
  FakeContext.oscillators = [];
  FakeContext.gains = [];
  w.AudioContext = FakeContext;
});
afterEach(() => {
  cleanup();
  delete w.AudioContext;
  delete w.webkitAudioContext;
  act(() => usePetStore.setState({ soundEnabled: false }));
  vi.restoreAllMocks();
});

describe("useUiSounds", () => {
  it("plays nothing and creates no context while sound effects are off", () => {
    const { result } = renderHook(() => useUiSounds());
    result.current.playBoing(0.4);
    result.current.playClick();
    expect(FakeContext.created).toBe(0);
  });

  it("schedules the boing from the context's clock and keeps one context per component", () => {
    act(() => usePetStore.setState({ soundEnabled: true }));
    const { result } = renderHook(() => useUiSounds());
    result.current.playBoing(0.4);
    result.current.playClick();
    expect(FakeContext.created).toBe(1);
    const [boing, click] = FakeContext.oscillators;
    expect(boing).toMatchObject({ type: "sine", start: 10, stop: 10.3 });
    expect(boing?.frequency.steps).toEqual([
      ["set", 200, 10],
      ["linear", 600, 10.1],
      ["exponential", 200, 10.3],
    ]);
    expect(FakeContext.gains[0]?.steps).toEqual([
      ["set", 0, 10],
      ["linear", 0.4, 10.05],
      ["exponential", 0.01, 10.3],
    ]);
    expect(click).toMatchObject({ type: "square", start: 10, stop: 10.05 });
    expect(FakeContext.gains[1]?.steps[0]).toEqual(["set", 0.2, 10]);
  });

  it("uses the prefixed context where only that exists and logs failures at debug level", () => {
    act(() => usePetStore.setState({ soundEnabled: true }));
    delete w.AudioContext;
    w.webkitAudioContext = FakeContext;
    const { result } = renderHook(() => useUiSounds());
    result.current.playHello();
    expect(FakeContext.oscillators[0]).toMatchObject({ start: 10, stop: 10.4 });

    delete w.webkitAudioContext;
    const debug = vi.spyOn(logger, "debug");
    const fresh = renderHook(() => useUiSounds());
    expect(() => fresh.result.current.playPop()).not.toThrow();
    expect(debug).toHaveBeenCalledWith("Audio play failed", expect.anything());
  });
});
