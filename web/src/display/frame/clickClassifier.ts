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
