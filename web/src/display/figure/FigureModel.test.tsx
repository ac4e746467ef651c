import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { BoxGeometry, Group, Mesh, MeshStandardMaterial } from "three";
import { usePetStore } from "@/state/store";
import { pagePress } from "../frame/clickClassifier";
import { ReactThreeTestRenderer } from "../testing/threeTestRenderer";
import { FigureModel } from "./FigureModel";

const sounds = vi.hoisted(() => ({ played: 0 }));
vi.mock("./gltfLoading", () => {
  const scene = new Group();
  scene.add(new Mesh(new BoxGeometry(1, 2, 1), new MeshStandardMaterial()));
  return { useFigureGltf: () => ({ scene, animations: [] }), forgetGltf: () => undefined };
});
vi.mock("./useFigureSounds", () => ({
  useFigureSounds: () => ({ playBoing: () => sounds.played++ }),
}));

beforeEach(() => {
  vi.useFakeTimers();
  // The stage's first frame waits for the page's animation frames, which a test renderer has not.
  vi.stubGlobal("requestAnimationFrame", (callback: FrameRequestCallback) =>
    setTimeout(() => callback(performance.now()), 16),
  );
  sounds.played = 0;
  usePetStore.setState({ isInteracting: false });
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

const at = (x: number, y: number, keys: { ctrlKey?: boolean; shiftKey?: boolean } = {}) => ({
  clientX: x,
  clientY: y,
  ctrlKey: false,
  shiftKey: false,
  ...keys,
});

describe("a click on the figure", () => {
  // Each row: the press's pointer path, how long it lasts, the click's keys, and whether it reacts.
  it.each<[string, [number, number][], number, { ctrlKey?: boolean }, boolean]>([
    ["a short unmoved click", [[100, 100]], 120, {}, true],
    [
      "a click that wandered 6 px",
      [
        [100, 100],
        [106, 100],
      ],
      120,
      {},
      true,
    ],
    [
      "a Ctrl-drag rotation",
      [
        [100, 100],
        [140, 110],
        [102, 101],
      ],
      120,
      { ctrlKey: true },
      false,
    ],
    [
      "a drag that came back",
      [
        [100, 100],
        [130, 100],
        [101, 100],
      ],
      200,
      {},
      false,
    ],
    ["a long press", [[100, 100]], 300, {}, false],
    ["a Ctrl click", [[100, 100]], 120, { ctrlKey: true }, false],
  ])("%s", async (_case, path, heldMs, keys, reacts) => {
    const reactions = vi.fn();
    const stop = usePetStore.subscribe((state, before) => {
      if (state.isInteracting && !before.isInteracting) reactions();
    });
    const renderer = await ReactThreeTestRenderer.create(
      <FigureModel
        modelPath="/models/zibbo-02/model.glb"
        scale={1}
        modelOffsetY={0}
        displayConfig={{}}
      />,
    );
    const [first, ...moves] = path;
    pagePress.down(at(...first!));
    for (const place of moves) pagePress.move(at(...place));
    vi.advanceTimersByTime(heldMs);
    const last = path[path.length - 1]!;
    // the figure's group holds the drawn copy, which carries the click handler
    const figure = renderer.scene.children[0]!.children[0]!;
    await renderer.fireEvent(figure, "click", { nativeEvent: at(last[0], last[1], keys) });
    // A figure without a reaction clip is back at rest at once, so the reaction is seen in its start.
    expect(reactions).toHaveBeenCalledTimes(reacts ? 1 : 0);
    expect(sounds.played).toBe(reacts ? 1 : 0);
    expect(pagePress.reacted).toBe(reacts); // so the window's own click adds no second one
    stop();
    await renderer.unmount();
  });
});
