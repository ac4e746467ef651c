import { describe, expect, it } from "vitest";
import {
  centredPlace,
  contextMenuPosition,
  defaultPlace,
  keepInside,
  windowSize,
} from "./windowGeometry";
import { hasMoved, isClick, PressTracker } from "./clickClassifier";

describe("window geometry", () => {
  it.each([
    ["single", 1.1, 264, 330],
    ["single", 0.5, 120, 150],
    ["showcase", 2, 600, 630],
    ["showcase", 1.2, 360, 378],
  ] as const)("%s at %s is %s x %s", (mode, factor, width, height) => {
    expect(windowSize(mode, factor)).toEqual({ width, height });
  });

  const area = { x: 0, y: 25, width: 2880, height: 1775 };

  it("places the window in the bottom-right corner by mode", () => {
    expect(defaultPlace("single", { width: 528, height: 660 }, area)).toEqual({ x: 2316, y: 1092 });
    expect(defaultPlace("showcase", { width: 720, height: 756 }, area)).toEqual({
      x: 2048,
      y: 960,
    });
  });

  it("pulls an off-area position back inside with the margin", () => {
    expect(keepInside({ x: -300, y: 5000 }, { width: 200, height: 200 }, area, 24)).toEqual({
      x: 24,
      y: 1576,
    });
    expect(keepInside({ x: 100, y: 100 }, { width: 200, height: 200 }, area, 24)).toEqual({
      x: 100,
      y: 100,
    });
  });

  it("keeps the centre when the size changes", () => {
    expect(
      centredPlace({ x: 100, y: 100 }, { width: 240, height: 300 }, { width: 360, height: 450 }),
    ).toEqual({ x: 40, y: 25 });
  });

  // Each row: a place, a run of sizes, the scale. Every size is reached from the place the last
  // one gave, as after a restart, which keeps only the place: back at the first size, the window
  // is back at the first place, and at any size it is where that size had it before.
  it.each([
    [
      "up and down by notches",
      { x: 100, y: 100 },
      [330, 345, 360, 375, 390, 405, 390, 345, 330],
      1,
    ],
    [
      "five notches at once, three times",
      { x: 500, y: 393 },
      [330, 405, 330, 405, 330, 405, 330],
      1,
    ],
    ["odd sizes both ways", { x: 7, y: 9 }, [331, 404, 333, 330, 331], 1],
    ["five notches at once at scale 2", { x: 1000, y: 600 }, [660, 810, 660, 810, 660], 2],
    ["odd logical sizes at scale 2", { x: 998, y: 602 }, [690, 750, 630, 690], 2],
  ] as const)("goes back and forth without creep: %s", (_, at, heights, step) => {
    const seen = new Map<number, { x: number; y: number }>([[heights[0], at]]);
    let place: { x: number; y: number } = at;
    for (let i = 1; i < heights.length; i++) {
      const [from, to] = [heights[i - 1]!, heights[i]!];
      place = centredPlace(place, { width: from, height: from }, { width: to, height: to }, step);
      // The shell places in whole logical pixels: a place it would move is no place to give.
      expect(Math.abs(place.x % step) + Math.abs(place.y % step)).toBe(0);
      expect(seen.get(to) ?? place).toEqual(place);
      seen.set(to, place);
      // Within one unit of placement of the exact centre.
      expect(Math.abs(place.y + to / 2 - (at.y + heights[0] / 2))).toBeLessThanOrEqual(step);
    }
  });

  it("keeps the context menu inside the window", () => {
    expect(contextMenuPosition({ x: 244, y: 10 }, { width: 264, height: 330 })).toEqual({
      x: 104,
      y: 10,
    });
    expect(contextMenuPosition({ x: 10, y: 300 }, { width: 264, height: 330 })).toEqual({
      x: 10,
      y: 218,
    });
  });
});

describe("click classifier", () => {
  it("299 ms and 6 px is a click, 7 px a drag, 300 ms no click", () => {
    expect(isClick(299, hasMoved(6, 0))).toBe(true);
    expect(hasMoved(7, 0)).toBe(true);
    expect(isClick(299, hasMoved(7, 0))).toBe(false);
    expect(isClick(300, false)).toBe(false);
  });
});

describe("press tracker", () => {
  // The handler that asks may run long after the release (a ray cast on a busy machine): the
  // events' own times decide. Without them, the time the handler runs does.
  it.each([
    { what: "a quick click judged late", up: 1200, handledAt: 1900, click: true },
    { what: "a long press judged at once", up: 1400, handledAt: 1400, click: false },
    { what: "events without a time, handled quickly", up: 0, handledAt: 1200, click: true },
    { what: "events without a time, handled late", up: 0, handledAt: 1900, click: false },
  ])("$what", ({ up, handledAt, click }) => {
    let now = 1000;
    const tracker = new PressTracker(() => now);
    tracker.down({ clientX: 5, clientY: 5, timeStamp: up === 0 ? 0 : 1000 });
    now = handledAt;
    const release = { clientX: 6, clientY: 5, timeStamp: up, ctrlKey: false, shiftKey: false };
    expect(tracker.endsInClick(release)).toBe(click);
  });
});
