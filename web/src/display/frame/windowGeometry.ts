// Size and placement rules of the display window. Sizes are logical pixels; positions,
// margins and insets are physical pixels, as the shell's window operations take them.
import type { EffectiveMode } from "../stage/camera";

interface Geometry {
  baseWidth: number;
  baseHeight: number;
  resizeMargin: number;
  inset: number;
  bottomInset: number;
}

const geometry: Record<EffectiveMode, Geometry> = {
  single: { baseWidth: 240, baseHeight: 300, resizeMargin: 18, inset: 36, bottomInset: 48 },
  showcase: { baseWidth: 300, baseHeight: 315, resizeMargin: 32, inset: 112, bottomInset: 84 },
};

export const restoreMargin = 24;

export interface Point {
  x: number;
  y: number;
}
export interface Size {
  width: number;
  height: number;
}
export interface Rect extends Point, Size {}

export function windowSize(mode: EffectiveMode, factor: number): Size {
  const g = geometry[mode];
  return { width: Math.round(g.baseWidth * factor), height: Math.round(g.baseHeight * factor) };
}

export function resizeMargin(mode: EffectiveMode): number {
  return geometry[mode].resizeMargin;
}

/** The window's position pulled inside the area, keeping the margin on every side it can. */
export function keepInside(position: Point, size: Size, area: Rect, margin: number): Point {
  const axis = (p: number, start: number, extent: number, s: number) =>
    Math.round(
      Math.min(Math.max(p, start + margin), Math.max(start + margin, start + extent - s - margin)),
    );
  return {
    x: axis(position.x, area.x, area.width, size.width),
    y: axis(position.y, area.y, area.height, size.height),
  };
}

/**
 * Where a resize puts the window so that its centre stays put. A place is whole pixels, so the
 * exact centre of an odd size is lost; the centre is taken instead as a whole unit of placement
 * (`step` physical pixels: the shell places in whole logical pixels), the place plus half the size
 * rounded down. Read back from any place this gives, that centre is the one it was given: notches
 * neither walk the window within a run nor make it creep across restarts, where only the place is
 * kept.
 */
export function centredPlace(at: Point, size: Size, newSize: Size, step = 1): Point {
  const units = (v: number) => Math.round(v / step);
  const axis = (p: number, s: number, n: number) =>
    (units(p) + Math.floor(units(s) / 2) - Math.floor(units(n) / 2)) * step;
  return { x: axis(at.x, size.width, newSize.width), y: axis(at.y, size.height, newSize.height) };
}

/** The bottom-right corner of the area, inset by the mode's margins. */
export function defaultPlace(mode: EffectiveMode, size: Size, area: Rect): Point {
  const g = geometry[mode];
  return {
    x: Math.round(Math.max(area.x + g.inset, area.x + area.width - size.width - g.inset)),
    y: Math.round(Math.max(area.y + g.inset, area.y + area.height - size.height - g.bottomInset)),
  };
}

export const contextMenuSize: Size = { width: 160, height: 112 };

/** The context menu's position, kept inside the window's inner size. */
export function contextMenuPosition(client: Point, inner: Size): Point {
  return {
    x:
      client.x + contextMenuSize.width > inner.width
        ? inner.width - contextMenuSize.width
        : client.x,
    y:
      client.y + contextMenuSize.height > inner.height
        ? inner.height - contextMenuSize.height
        : client.y,
  };
}
