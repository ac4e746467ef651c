import { PhysicalPosition, type ShellWindow } from "@/shell";
import type { Point, Size } from "./windowGeometry";

// The window system applies a move or a resize some time after it is asked for, so reading the
// window right after asking gives the old value. These wait until the window shows what was
// asked for (or give up after a while, when a window manager chose otherwise).
const settleTimeoutMs = 600;
const pollMs = 16;

async function settle(matches: () => Promise<boolean>): Promise<void> {
  const deadline = Date.now() + settleTimeoutMs;
  while (!(await matches().catch(() => true)) && Date.now() < deadline) {
    await new Promise((resolve) => setTimeout(resolve, pollMs));
  }
}

export async function moveAndSettle(win: ShellWindow, to: Point): Promise<void> {
  await win.setPosition(new PhysicalPosition(to.x, to.y));
  await settle(async () => {
    const at = await win.outerPosition();
    return at.x === to.x && at.y === to.y;
  });
}

/** Waits until the window's outer size is the physical size it was resized to. */
export async function settleSize(win: ShellWindow, size: Size): Promise<void> {
  await settle(async () => {
    const now = await win.outerSize();
    return now.width === size.width && now.height === size.height;
  });
}
