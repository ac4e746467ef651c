// @vitest-environment jsdom
import { act, cleanup, render } from "@testing-library/react";
import { useRef } from "react";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import {
  pickActiveSeries,
  readingLineOffset,
  seriesSectionId,
  useSeriesScrollSpy,
} from "./useSeriesScrollSpy";

describe("pickActiveSeries", () => {
  const sections = [
    { id: "kestu", top: 100 },
    { id: "zibbo", top: 500 },
    { id: "vorrith", top: 900 },
  ];
  it.each([
    [[], 200, undefined],
    [sections, 50, "kestu"], // none reached: the first
    [sections, 100, "kestu"],
    [sections, 499, "kestu"],
    [sections, 500, "zibbo"], // a top exactly on the line counts
    [sections, 5000, "vorrith"],
  ])("%j at line %s gives %s", (list, line, expected) => {
    expect(pickActiveSeries(list, line)).toBe(expected);
  });

  it("leaves an earlier section active when a short last one cannot reach the line", () => {
    // scrolled to the very end: the last section's top stays below the line
    const atEnd = [
      { id: "kestu", top: -1800 },
      { id: "zibbo", top: -600 },
      { id: "nimbrelFolk", top: 300 },
    ];
    expect(pickActiveSeries(atEnd, readingLineOffset(500))).toBe("zibbo");
  });

  it.each([
    [100, 80],
    [500, 120],
    [1000, 160],
  ])("reading line for a %s px area lies %s px down", (height, offset) => {
    expect(readingLineOffset(height)).toBe(offset);
  });
});

// Section tops on screen by id; the scroll area sits at the top with 500 px visible.
let tops: Record<string, number> = {};
let frames: FrameRequestCallback[] = [];

beforeEach(() => {
  tops = {};
  frames = [];
  vi.spyOn(window, "requestAnimationFrame").mockImplementation((callback) => {
    frames.push(callback);
    return frames.length;
  });
  vi.spyOn(window, "cancelAnimationFrame").mockImplementation(() => {});
  vi.spyOn(HTMLElement.prototype, "getBoundingClientRect").mockImplementation(function (
    this: HTMLElement,
  ) {
    const top = this.tagName === "MAIN" ? 0 : (tops[this.id] ?? 0);
    return { top, bottom: top, left: 0, right: 0, width: 0, height: 0, x: 0, y: top } as DOMRect;
  });
  vi.spyOn(HTMLElement.prototype, "clientHeight", "get").mockReturnValue(500);
});

afterEach(() => {
  cleanup();
  vi.restoreAllMocks();
});

function runFrames() {
  const pending = frames;
  frames = [];
  act(() => pending.forEach((callback) => callback(0)));
}

function Sections(props: { ids: string[]; onChange: (id: string) => void }) {
  const anchor = useRef<HTMLDivElement>(null);
  useSeriesScrollSpy(anchor, props.ids, props.onChange);
  return (
    <div ref={anchor}>
      {props.ids.map((id) => (
        <section key={id} id={seriesSectionId(id)} />
      ))}
    </div>
  );
}

describe("useSeriesScrollSpy", () => {
  it("reports the first section at the start and each change once, one evaluation per frame", () => {
    tops = { "figure-series-kestu": 0, "figure-series-zibbo": 600, "figure-series-vorrith": 1200 };
    const onChange = vi.fn();
    const { container } = render(
      <main>
        <Sections ids={["kestu", "zibbo", "vorrith"]} onChange={onChange} />
      </main>,
    );
    expect(onChange.mock.calls).toEqual([["kestu"]]);
    const main = container.querySelector("main")!;

    tops = {
      "figure-series-kestu": -500,
      "figure-series-zibbo": 100,
      "figure-series-vorrith": 700,
    };
    fireScroll(main, 3);
    expect(frames).toHaveLength(1);
    runFrames();
    expect(onChange.mock.calls).toEqual([["kestu"], ["zibbo"]]);

    fireScroll(main, 1);
    runFrames();
    window.dispatchEvent(new Event("resize"));
    runFrames();
    expect(onChange).toHaveBeenCalledTimes(2);
  });

  it("reports nothing outside a main element", () => {
    const onChange = vi.fn();
    render(<Sections ids={["kestu"]} onChange={onChange} />);
    expect(onChange).not.toHaveBeenCalled();
  });
});

function fireScroll(element: Element, times: number) {
  for (let i = 0; i < times; i += 1) element.dispatchEvent(new Event("scroll"));
}
