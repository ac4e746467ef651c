import { samePlace } from "./settledWindow";
import type { Point, Size } from "./windowGeometry";

interface Placement {
  at: Point;
  size: Size;
  centre: Point;
}

/**
 * Where each resize puts the window so that its centre stays put. A window's position is whole
 * pixels, so half a pixel of every odd change in size is rounded away; rounded again from the
 * rounded place at every notch, a run of notches walks the window off. The exact centre of the
 * last place set is remembered instead and each notch is placed around it, for as long as the
 * window is still where it was set (a drag or any other placement starts from the new place).
 * "Where it was set" allows for the shell's rounding: it places in whole logical pixels, so at a
 * scale of 2 an odd physical place lands one pixel short.
 */
export class CentreKeeper {
  private last: Placement | null = null;

  /**
   * The place for the new size, given the window's place and size before the resize and the
   * shell's step of placement (its scale factor).
   */
  place(at: Point, size: Size, newSize: Size, step = 1): Point {
    const kept = this.last !== null && stillAsSet(this.last, at, size, step);
    const centre = kept && this.last ? this.last.centre : centreOf(at, size);
    const next = {
      x: Math.round(centre.x - newSize.width / 2),
      y: Math.round(centre.y - newSize.height / 2),
    };
    this.last = { at: next, size: newSize, centre };
    return next;
  }

  /** The window was placed by other means: the next resize keeps the centre it then has. */
  forget(): void {
    this.last = null;
  }
}

function centreOf(at: Point, size: Size): Point {
  return { x: at.x + size.width / 2, y: at.y + size.height / 2 };
}

function stillAsSet(last: Placement, at: Point, size: Size, step: number): boolean {
  return (
    samePlace(last.at, at, step) &&
    last.size.width === size.width &&
    last.size.height === size.height
  );
}
