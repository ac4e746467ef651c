// Reports which series section the user is reading while the library's scroll area moves.
import { useEffect, useRef, type RefObject } from "react";

export interface SectionTop<K extends string = string> {
  id: K;
  top: number;
}

/**
 * The last section (in page order) whose top has reached the reading line, or the first
 * section when none has; nothing without sections.
 */
export function pickActiveSeries<K extends string>(
  sections: readonly SectionTop<K>[],
  readingLine: number,
): K | undefined {
  let active = sections[0];
  for (const section of sections.slice(1)) {
    if (section.top > readingLine) break;
    active = section;
  }
  return active?.id;
}

/** How far below the scroll area's top the reading line lies, for its visible height. */
export function readingLineOffset(visibleHeight: number): number {
  return Math.min(160, Math.max(80, 0.24 * visibleHeight));
}

export const seriesSectionId = (id: string) => `figure-series-${id}`;

/**
 * Watches the nearest enclosing `main` (the control panel's scroll area) of `anchor`. The
 * candidates are the section ids in page order; the listeners are set up again (and the sections
 * measured afresh) when they or `layoutKey` change.
 */
export function useSeriesScrollSpy<K extends string>(
  anchor: RefObject<HTMLElement | null>,
  candidates: readonly K[],
  onActiveSeriesChange: (id: K) => void,
  layoutKey: unknown = null,
): void {
  const report = useRef(onActiveSeriesChange);
  report.current = onActiveSeriesChange;
  const lastReported = useRef<K | undefined>(undefined);
  const key = candidates.join("\n");

  useEffect(() => {
    const scroller = anchor.current?.closest("main");
    if (!scroller) return;
    const ids = key.split("\n") as K[];

    const evaluate = () => {
      const line = scroller.getBoundingClientRect().top + readingLineOffset(scroller.clientHeight);
      const sections: SectionTop<K>[] = [];
      for (const id of ids) {
        const element = document.getElementById(seriesSectionId(id));
        if (element) sections.push({ id, top: element.getBoundingClientRect().top });
      }
      const active = pickActiveSeries(sections, line);
      if (active !== undefined && active !== lastReported.current) {
        lastReported.current = active;
        report.current(active);
      }
    };

    let frame: number | null = null;
    const schedule = () => {
      if (frame !== null) return;
      frame = requestAnimationFrame(() => {
        frame = null;
        evaluate();
      });
    };

    evaluate();
    scroller.addEventListener("scroll", schedule, { passive: true });
    window.addEventListener("resize", schedule);
    return () => {
      scroller.removeEventListener("scroll", schedule);
      window.removeEventListener("resize", schedule);
      if (frame !== null) cancelAnimationFrame(frame);
    };
  }, [anchor, key, layoutKey]);
}
