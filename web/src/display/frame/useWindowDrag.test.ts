// @vitest-environment jsdom
import { renderHook } from "@testing-library/react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { usePetStore } from "@/state/store";
import { pagePress } from "./clickClassifier";
import { useWindowDrag } from "./useWindowDrag";

beforeEach(() => {
  vi.useFakeTimers();
  usePetStore.setState({ isInteracting: false });
});
afterEach(() => {
  vi.useRealTimers();
});

function pointer(type: string, x: number, y: number, init: MouseEventInit = {}) {
  window.dispatchEvent(new MouseEvent(type, { clientX: x, clientY: y, button: 0, ...init }));
}

describe("a click on the display window", () => {
  // Each row: whether the figure's own click reacted to the press, and the window's reactions.
  it.each([
    ["the figure reacted itself (and is already back at rest)", true, 0],
    ["it landed beside the figure", false, 1],
  ])("starts one reaction in all when %s", (_case, figureReacted, expected) => {
    const interact = vi.fn();
    const { unmount } = renderHook(() => useWindowDrag("single", interact, null, () => {}));
    pointer("pointerdown", 100, 100);
    vi.advanceTimersByTime(100);
    pointer("pointerup", 100, 100);
    if (figureReacted) pagePress.markReacted(); // the figure's click follows the release
    vi.advanceTimersByTime(10);
    expect(interact).toHaveBeenCalledTimes(expected);
    unmount();
  });

  it("starts none after a drag or a long press", () => {
    const interact = vi.fn();
    const { unmount } = renderHook(() => useWindowDrag("single", interact, null, () => {}));
    pointer("pointerdown", 100, 100);
    pointer("pointermove", 120, 100);
    pointer("pointermove", 100, 100);
    pointer("pointerup", 100, 100);
    pointer("pointerdown", 100, 100);
    vi.advanceTimersByTime(400);
    pointer("pointerup", 100, 100);
    vi.advanceTimersByTime(10);
    expect(interact).not.toHaveBeenCalled();
    unmount();
  });
});
