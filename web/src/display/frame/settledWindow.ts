import { PhysicalPosition, windowConfigured, type ShellWindow } from "@/shell";
import type { Point, Size } from "./windowGeometry";

// The window system applies a move or a resize some time after it is asked for (on a busy
// machine, seconds later), so reading the window right after asking gives the old value. These
// wait until the window shows what was asked for, reading it again whenever the shell reports a
// new frame and now and then besides (not every shell reports one). Only a window manager that
// chose another place or size keeps them waiting, and that for a few seconds at most.
const settleTimeoutMs = 5000;
const recheckMs = 100;

async function settle(matches: () => Promise<boolean>): Promise<void> {
  const deadline = Date.now() + settleTimeoutMs;
  while (!(await matches().catch(() => true))) {
    const left = deadline - Date.now();
    if (left <= 0) return;
    await windowConfigured(Math.min(recheckMs, left));
  }
}

export async function moveAndSettle(win: ShellWindow, to: Point): Promise<void> {
  await win.setPosition(new PhysicalPosition(to.x, to.y));
  // The shell places in whole logical pixels: at a scale of 2 an odd position lands 1 px short.
  const step = Math.max(1, await win.scaleFactor().catch(() => 1));
  await settle(async () => {
    const at = await win.outerPosition();
    return Math.abs(at.x - to.x) < step && Math.abs(at.y - to.y) < step;
  });
}

/** Waits until the window's outer size is the physical size it was resized to. */
export async function settleSize(win: ShellWindow, size: Size): Promise<void> {
  await settle(async () => {
    const now = await win.outerSize();
    return now.width === size.width && now.height === size.height;
  });
}
