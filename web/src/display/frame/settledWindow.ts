import { LogicalSize, PhysicalPosition, windowAnswer, type ShellWindow } from "@/shell";
import type { Point, Size } from "./windowGeometry";

// The window system applies a move or a resize some time after it is asked for (on a busy
// machine, seconds later), so reading the window right after asking gives the old value. These
// wait until the window shows what was asked for or the shell reports the window system's answer
// (a window manager may keep the window where it is or put it elsewhere: its frame then is the
// answer), reading the window again now and then besides. Only a shell that sends no answer, or
// a window manager that takes very long to give one, keeps them waiting, for a few seconds at most.
const settleTimeoutMs = 5000;
const recheckMs = 100;

// The answer is listened for from before the request, since it may come before the request's
// own call returns. A window found as asked is settled once the answer has come too, or a moment
// later (a request for the place the window already has gets no answer): an answer left on its
// way would be taken for the answer to the next request.
const lateAnswerMs = 200;

async function askAndSettle(
  ask: () => Promise<void>,
  matches: () => Promise<boolean>,
): Promise<void> {
  const answer = windowAnswer();
  try {
    await ask();
    const deadline = Date.now() + settleTimeoutMs;
    for (;;) {
      if (answer.answered) return;
      if (await matches().catch(() => true)) {
        await answer.next(lateAnswerMs);
        return;
      }
      const left = deadline - Date.now();
      if (left <= 0) return;
      await answer.next(Math.min(recheckMs, left));
    }
  } finally {
    answer.stop();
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
  let step: number | undefined;
  await askAndSettle(
    () => win.setPosition(new PhysicalPosition(to.x, to.y)),
    async () => {
      step ??= Math.max(1, await win.scaleFactor().catch(() => 1));
      return samePlace(await win.outerPosition(), to, step);
    },
  );
}

/** Resizes the window (logical pixels) and waits until its outer size is the physical `size`. */
export async function resizeAndSettle(win: ShellWindow, logical: Size, size: Size): Promise<void> {
  await askAndSettle(
    () => win.setSize(new LogicalSize(logical.width, logical.height)),
    async () => {
      const now = await win.outerSize();
      return now.width === size.width && now.height === size.height;
    },
  );
}
