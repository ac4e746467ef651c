// @vitest-environment jsdom
import { describe, expect, it } from "vitest";
import { useThree } from "@react-three/fiber";
import { ReactThreeTestRenderer } from "../testing/threeTestRenderer";
import { defaultCameraDistance } from "./camera";
import { cameraDistancePerDelta } from "./gestures";
import { usePointerGestures } from "./usePointerGestures";
import { useStageView, type StageView } from "./useStageView";

const start: StageView = { yaw: 0, tilt: 0, distance: defaultCameraDistance };

interface Stage {
  canvas: HTMLCanvasElement;
  drawn: StageView;
  reset: () => void;
}

/** The single view's stage as the scene holds it, without the figure. */
function Probe({ into }: { into: Partial<Stage> }) {
  const view = useStageView(start);
  usePointerGestures({ mode: "single", ...view });
  into.canvas = useThree((state) => state.gl.domElement);
  into.drawn = view.drawn;
  into.reset = () => view.reset(start);
  return null;
}

async function mountStage(): Promise<Stage> {
  const stage: Partial<Stage> = {};
  await ReactThreeTestRenderer.create(<Probe into={stage} />);
  return stage as Stage;
}

/** A Shift+wheel notch as WebKitGTK reports it: delta x alone, 44 a notch (+ away, - closer). */
function notch(canvas: HTMLCanvasElement, direction: 1 | -1) {
  const wheel = { deltaX: 44 * direction, deltaY: 0, shiftKey: true, cancelable: true };
  canvas.dispatchEvent(new WheelEvent("wheel", wheel));
}

/** The notches, all before the next frame (a burst) or each drawn before the next. */
async function turn(stage: Stage, notches: (1 | -1)[], burst: boolean) {
  const { act } = ReactThreeTestRenderer;
  if (burst) {
    await act(async () => notches.forEach((d) => notch(stage.canvas, d)));
  } else {
    for (const d of notches) await act(async () => notch(stage.canvas, d));
  }
}

const perNotch = 44 * cameraDistancePerDelta;
const up = (n: number) => Array<1 | -1>(n).fill(-1);
const down = (n: number) => Array<1 | -1>(n).fill(1);

describe("Shift+wheel zoom of the single view", () => {
  // Each row: the notches, the distance they give (clamped to 1.5 .. 4).
  it.each([
    ["five out", down(5), defaultCameraDistance + 5 * perNotch],
    ["three in", up(3), defaultCameraDistance - 3 * perNotch],
    ["four out, two in", [...down(4), ...up(2)], defaultCameraDistance + 2 * perNotch],
    ["thirty out, to the far end", down(30), 4],
    ["thirty in, to the near end", up(30), 1.5],
  ] as const)("counts every notch: %s", async (_, notches, distance) => {
    for (const burst of [true, false]) {
      const stage = await mountStage();
      await turn(stage, [...notches], burst);
      expect(stage.drawn.distance).toBeCloseTo(distance, 9);
    }
  });

  it("starts again from the reset view, not from what was asked before it", async () => {
    const stage = await mountStage();
    await turn(stage, down(3), true);
    await ReactThreeTestRenderer.act(async () => {
      stage.reset();
      notch(stage.canvas, 1);
    });
    expect(stage.drawn.distance).toBeCloseTo(defaultCameraDistance + perNotch, 9);
  });
});
