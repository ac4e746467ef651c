import { useEffect } from "react";
import { afterEach, beforeEach, expect, it, vi } from "vitest";
import { useFrame, useThree } from "@react-three/fiber";
import { ReactThreeTestRenderer } from "../testing/threeTestRenderer";
import { useEarlyFirstFrame } from "./earlyFirstFrame";

const host = vi.hoisted(() => ({ readyNotices: 0 }));
vi.mock("@/shell", () => ({ reportPageReady: () => host.readyNotices++ }));

beforeEach(() => {
  vi.useFakeTimers();
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) =>
    setTimeout(() => callback(performance.now()), 16),
  );
  host.readyNotices = 0;
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

let framesDrawn = 0;
function FrameCounter() {
  useFrame(() => void framesDrawn++);
  return null;
}
// A frame drawn before any figure is in the scene, as the star dust's while the file loads.
function FrameWithoutFigure() {
  const advance = useThree((state) => state.advance);
  useEffect(() => advance(performance.now()), [advance]);
  return null;
}
function Figure() {
  useEarlyFirstFrame();
  return null;
}

const settle = () => ReactThreeTestRenderer.act(async () => void vi.advanceTimersByTime(100));

it("draws the first figure at once, even after frames without one, and only the first", async () => {
  framesDrawn = 0;
  const renderer = await ReactThreeTestRenderer.create(
    <>
      <FrameCounter />
      <FrameWithoutFigure />
    </>,
  );
  await settle();
  expect(framesDrawn).toBe(1);

  await renderer.update(
    <>
      <FrameCounter />
      <FrameWithoutFigure />
      <Figure />
    </>,
  );
  await settle();
  expect(framesDrawn).toBe(2);
  expect(host.readyNotices).toBe(1);

  // A second figure of a showcase waits for the page's own frames.
  await renderer.update(
    <>
      <FrameCounter />
      <FrameWithoutFigure />
      <Figure />
      <Figure key="second" />
    </>,
  );
  await settle();
  expect(framesDrawn).toBe(2);
  await renderer.unmount();
});
