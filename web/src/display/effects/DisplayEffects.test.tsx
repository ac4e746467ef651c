import { describe, expect, it } from "vitest";
import { useEffect } from "react";
import { useThree } from "@react-three/fiber";
import type { Group } from "three";
import { DisplayEffects } from "./DisplayEffects";
import { ReactThreeTestRenderer } from "../testing/threeTestRenderer";

/** The ring modes follow the scene clock, which this renderer leaves stopped: set it two seconds on. */
function ClockAt({ seconds }: { seconds: number }) {
  const clock = useThree((state) => state.clock);
  useEffect(() => {
    clock.elapsedTime = seconds;
  }, [clock, seconds]);
  return null;
}

function effects(mode: string, effectiveMode: "single" | "showcase") {
  return (
    <>
      <DisplayEffects
        mode={mode}
        intensity="prominent"
        effectiveMode={effectiveMode}
        currentPetId="zibbo-02"
        showcasePetIds={[]}
      />
      <ClockAt seconds={2} />
    </>
  );
}

describe("switching the effect mode", () => {
  // Each row: a mode that turns or lifts the group, and the mode switched to, in each view.
  it.each([
    ["stardust", "display-glow", "single", 0.1],
    ["moon-trail", "display-glow", "single", 0.1],
    ["soft-halo", "display-glow", "showcase", 0.08],
    ["floating-motes", "display-glow", "showcase", 0.08],
  ] as const)(
    "from %s to %s leaves the group unturned at its base height (%s)",
    async (from, to, view, height) => {
      const renderer = await ReactThreeTestRenderer.create(effects(from, view));
      const group = renderer.scene.children[0]!.instance as Group;
      await ReactThreeTestRenderer.act(async () => renderer.advanceFrames(120, 1 / 60));
      const moved = group.rotation.y !== 0 || group.position.y !== height;
      expect(moved).toBe(true);

      await ReactThreeTestRenderer.act(async () => renderer.update(effects(to, view)));
      await ReactThreeTestRenderer.act(async () => renderer.advanceFrames(30, 1 / 60));
      expect(group.rotation.y).toBe(0);
      expect(group.position.y).toBe(height);
      await renderer.unmount();
    },
  );
});
