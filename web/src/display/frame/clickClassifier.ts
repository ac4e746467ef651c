// A press becomes a drag after more than 6 px of movement; a release within 300 ms of an
// unmoved press is a click.
export const dragThresholdSquared = 36;
export const clickMaxMs = 300;

export function hasMoved(dx: number, dy: number): boolean {
  return dx * dx + dy * dy > dragThresholdSquared;
}

export function isClick(elapsedMs: number, moved: boolean): boolean {
  return elapsedMs < clickMaxMs && !moved;
}

interface PointerPlace {
  clientX: number;
  clientY: number;
  /** When the event happened (the page's clock); absent or 0 when unknown. */
  timeStamp?: number;
}

interface Modifiers {
  ctrlKey: boolean;
  shiftKey: boolean;
}

/**
 * The page's last primary press, so that every click is judged by the same rule: the figure's own
 * click handler sees only the click event, which the web view sends after any press and release on
 * the figure, however long the press or far the pointer went (a Ctrl-drag rotation ends in one too).
 */
export class PressTracker {
  private press: { time: number; x: number; y: number; moved: boolean; reacted: boolean } | null =
    null;

  constructor(private readonly now: () => number = () => performance.now()) {}

  // The press is timed by its events, not by when a handler runs: the figure's click handler runs
  // after a ray cast through the model, which a busy machine can stretch past the click's limit.
  private timeOf(e: PointerPlace): number {
    return e.timeStamp !== undefined && e.timeStamp > 0 ? e.timeStamp : this.now();
  }

  down(e: PointerPlace): void {
    this.press = { time: this.timeOf(e), x: e.clientX, y: e.clientY, moved: false, reacted: false };
  }

  move(e: PointerPlace): void {
    const p = this.press;
    if (p && !p.moved && hasMoved(e.clientX - p.x, e.clientY - p.y)) p.moved = true;
  }

  get moved(): boolean {
    return this.press?.moved ?? false;
  }

  /** Notes that the figure reacted to this press, so that nothing else starts a second reaction. */
  markReacted(): void {
    if (this.press) this.press.reacted = true;
  }

  get reacted(): boolean {
    return this.press?.reacted ?? false;
  }

  /** True for the release or click that ends a short, unmoved press without Ctrl or Shift. */
  endsInClick(e: PointerPlace & Modifiers): boolean {
    const p = this.press;
    if (!p || e.ctrlKey || e.shiftKey) return false;
    const moved = p.moved || hasMoved(e.clientX - p.x, e.clientY - p.y);
    return isClick(this.timeOf(e) - p.time, moved);
  }
}

/** The display window's presses, noted by its drag handler, read by the figure's click. */
export const pagePress = new PressTracker();
