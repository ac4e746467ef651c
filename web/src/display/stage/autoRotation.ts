export const autoRotationSpeed = 0.3;
const maxStep = 1 / 30;

/** A frame's time step bounded to 1/30 s, so a stalled window does not jump when it resumes. */
export function boundedTimeStep(delta: number): number {
  if (!Number.isFinite(delta) || delta <= 0) return 0;
  return Math.min(delta, maxStep);
}

export function autoRotationStep(delta: number): number {
  return boundedTimeStep(delta) * autoRotationSpeed;
}
