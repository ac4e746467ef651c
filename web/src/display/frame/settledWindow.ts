import { PhysicalPosition, windowConfigured, type ShellWindow } from "@/shell";
import type { Point, Size } from "./windowGeometry";

// The window system applies a move or a resize some time after it is asked for (on a busy
// machine, seconds later), so reading the window right after asking gives the old value. These
// wait until the window shows what was asked for or the shell reports the window system's answer
// (a window manager may keep the window where it is or put it elsewhere: its frame then is the
// answer), reading the window again now and then besides. Only a shell that sends no answer, or
// a window manager that takes very long to give one, keeps them waiting, for a few seconds at most.
const settleTimeoutMs = 5000;
const recheckMs = 100;

async function settle(matches: () => Promise<boolean>): Promise<void> {
  const deadline = Date.now() + settleTimeoutMs;
  while (!(await matches().catch(() => true))) {
    const left = deadline - Date.now();
    if (left <= 0) return;
    if (await windowConfigured(Math.min(recheckMs, left))) return;
  }
}

/**
 * Whether two physical places are one place for a shell that places in whole logical pixels
 * (`step` physical pixels each: at a scale of 2 an odd position lands 1 px short).
 */
export function samePlace(a: Point, b: Point, step: number): boolean {
  return Math.abs(a.x - b.x) < step && Math.abs(a.y - b.y) < step;
}

export async function moveAndSettle(win: ShellWindow, to: Point): Promise<void> {
  await win.setPosition(new PhysicalPosition(to.x, to.y));
  const step = Math.max(1, await win.scaleFactor().catch(() => 1));
  await settle(async () => samePlace(await win.outerPosition(), to, step));
}

/** Waits until the window's outer size is the physical size it was resized to. */
export async function settleSize(win: ShellWindow, size: Size): Promise<void> {
  await settle(async () => {
    const now = await win.outerSize();
    return now.width === size.width && now.height === size.height;
  });
}
