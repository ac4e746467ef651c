import { describe, expect, it } from "vitest";
import { windowSize, keepInside, defaultPlace, contextMenuPosition } from "./windowGeometry";
import { CentreKeeper } from "./centreKeeper";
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
      new CentreKeeper().place(
        { x: 100, y: 100 },
        { width: 240, height: 300 },
        { width: 360, height: 450 },
      ),
    ).toEqual({ x: 40, y: 25 });
  });

  it("rounds each place from the exact centre, until the window is placed elsewhere", () => {
    const keeper = new CentreKeeper();
    // Centre (232, 265); 15 px more height each notch would round the top down by half a pixel.
    expect(
      keeper.place({ x: 100, y: 100 }, { width: 264, height: 330 }, { width: 276, height: 345 }),
    ).toEqual({ x: 94, y: 93 });
    expect(
      keeper.place({ x: 94, y: 93 }, { width: 276, height: 345 }, { width: 264, height: 330 }),
    ).toEqual({ x: 100, y: 100 });
    // Moved since (a drag): the centre is the window's own again.
    expect(
      keeper.place({ x: 10, y: 10 }, { width: 264, height: 330 }, { width: 276, height: 345 }),
    ).toEqual({ x: 4, y: 3 });
    keeper.forget();
    expect(
      keeper.place({ x: 4, y: 3 }, { width: 276, height: 345 }, { width: 264, height: 330 }),
    ).toEqual({ x: 10, y: 11 });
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
