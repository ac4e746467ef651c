/** Resolves after `count` display frames. */
export function waitAnimationFrames(count: number): Promise<void> {
  return new Promise((resolve) => {
    let left = count;
    const tick = () => {
      if (left <= 0) resolve();
      else {
        left -= 1;
        window.requestAnimationFrame(tick);
      }
    };
    tick();
  });
}
