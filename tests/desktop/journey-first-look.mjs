// What a new user sees first: a figure of their own in the showcase picker drawn with its colour
// emoji (a font that has it is installed), and the figures wholly inside the display window at the
// default sizes: the default figure as it turns, and the showcase of six in each layout.
// KESTU_FRAMING_SHOTS=<folder> also keeps pictures of the picker and of the display window there.
import fs from "node:fs";
import path from "node:path";
import { robotGlb } from "../../web/tests/pages/customFigureFixtures.mjs";
import { dragBy } from "./gestures.mjs";
import { journey } from "./harness.mjs";
import { assert, note, run, waitFor } from "./support.mjs";

// The float lifts a figure by at most about 2 pixels: the outermost 3 stay clear of it.
const clearBand = 3;
const shotsDir = process.env.KESTU_FRAMING_SHOTS;

/** Keeps the rectangle of a screenshot as a PNG file when pictures were asked for. */
async function keepPicture(desk, shot, { x, y, width, height }, name) {
  if (!shotsDir) return;
  fs.mkdirSync(shotsDir, { recursive: true });
  const crop = `${width}x${height}+${x}+${y}`;
  const size = `${shot.width}x${shot.height}`;
  const out = path.join(shotsDir, `${name}.png`);
  await run("convert", ["-size", size, "-depth", "8", `rgb:${shot.file}`, "-crop", crop, out], desk.env);
}

/** Pixels of the rectangle whose colour is clearly a colour, not a grey (the tile is near grey). */
function colouredFraction(shot, { x, y, width, height }) {
  let coloured = 0;
  for (let row = y; row < y + height; row++) {
    for (let col = x; col < x + width; col++) {
      const p = shot.pixel(col, row);
      if (Math.max(...p) - Math.min(...p) > 60) coloured++;
    }
  }
  return coloured / (width * height);
}

/** Whether a pixel is clearly not the desktop's background: something the window drew. */
function isLit(desk, pixel) {
  return Math.max(...pixel.map((v, i) => Math.abs(v - desk.background[i]))) > 20;
}

/** The lit pixels nearest each edge of the window: its distance from that edge. */
function litMargins(desk, shot, pet) {
  const lit = (x, y) => isLit(desk, shot.pixel(x, y));
  const margins = { top: Infinity, left: Infinity, bottom: Infinity, right: Infinity };
  let count = 0;
  for (let y = 0; y < pet.height; y++) {
    for (let x = 0; x < pet.width; x++) {
      if (!lit(pet.x + x, pet.y + y)) continue;
      count++;
      margins.top = Math.min(margins.top, y);
      margins.left = Math.min(margins.left, x);
      margins.bottom = Math.min(margins.bottom, pet.height - 1 - y);
      margins.right = Math.min(margins.right, pet.width - 1 - x);
    }
  }
  return { count, ...margins };
}

/** The mean brightness (0-255) of the lit pixels of the window's rectangle. */
function litBrightness(desk, shot, { x, y, width, height }) {
  let sum = 0;
  let count = 0;
  for (let row = y; row < y + height; row++) {
    for (let col = x; col < x + width; col++) {
      const p = shot.pixel(col, row);
      if (!isLit(desk, p)) continue;
      sum += (p[0] + p[1] + p[2]) / 3;
      count++;
    }
  }
  return count ? sum / count : 0;
}

/**
 * The display's brightness setting darkens the figures on the screen and is undone: the colour
 * filter the web view draws follows the setting, on the canvas of either mode. The figures stop
 * turning meanwhile, so that what is compared is the same picture.
 */
async function expectBrightnessFollowed(desk, pet, what) {
  const turning = async (on) => {
    if ((await desk.state("pet")).store.autoRotate !== on) {
      await desk.call("main", "store", "toggleAutoRotate");
    }
    await waitFor(async () => (await desk.state("pet")).store.autoRotate === on, `turning ${on}`);
  };
  const measure = async () => litBrightness(desk, await desk.screenshot("brightness"), pet);
  await turning(false);
  // Still once two looks in a row agree.
  let before = await measure();
  await waitFor(async () => {
    const last = before;
    before = await measure();
    return Math.abs(before - last) < 0.01 * last;
  }, `${what}: the figures still`);
  const usual = (await desk.state("pet")).store.displayBrightness;
  let now = before;
  const brightness = async (value, fits, change) => {
    await desk.call("main", "store", "setDisplayBrightness", value);
    try {
      await waitFor(async () => fits((now = await measure())), `${what}: ${change} on the screen`);
    } finally {
      note(`${what}: brightness setting ${value}, lit pixels ${before.toFixed(1)} -> ${now.toFixed(1)}`);
    }
  };
  await brightness(usual / 2, (b) => b < 0.8 * before, "the figures darkened");
  await brightness(usual, (b) => Math.abs(b - before) < 0.05 * before, "the figures as before");
  await turning(true);
}

/** Looks at the display window: the figures are drawn and clear of its edges. */
async function expectInside(desk, pet, what, picture) {
  const shot = await desk.screenshot(picture);
  const m = litMargins(desk, shot, pet);
  note(`${what}: ${m.count} lit pixels, margins ${m.top} ${m.left} ${m.bottom} ${m.right}`);
  assert(m.count > 0.04 * pet.width * pet.height, `${what}: the figures are not drawn (${m.count})`);
  const touching = ["top", "left", "bottom", "right"].filter((side) => m[side] < clearBand);
  assert(touching.length === 0, `${what}: lit pixels within ${clearBand} px of the ${touching} edge`);
  return shot;
}

journey("a new user's first look", async (desk) => {
  await desk.launch();
  const model = path.join(desk.work, "Robot.glb");
  fs.writeFileSync(model, await robotGlb());

  // A figure of the user's own, imported and saved, shows in the showcase picker with its emoji.
  const prepared = await desk.invoke("main", "import_custom_model", { sourcePath: model });
  await desk.invoke("main", "save_custom_figure_metadata", {
    operationId: prepared.operationId,
    name: "Robot",
    description: "",
    displayConfig: prepared.suggestedDisplayConfig ?? {},
  });
  const glyph = { op: "locate", text: "🧸", selector: '[title="Robot"] span' };
  // Located twice alike: the page has stopped scrolling the tile into view.
  let last = null;
  const box = await waitFor(async () => {
    const now = await desk.request("main", glyph);
    const same = now && last && now.x === last.x && now.y === last.y;
    last = now;
    return same ? now : null;
  }, "the figure's tile in the picker, still");
  const inner = await desk.invoke("main", "plugin:window|inner_position");
  const at = {
    x: inner.x + Math.round(box.x * box.scale),
    y: inner.y + Math.round(box.y * box.scale),
    width: Math.round(box.width * box.scale),
    height: Math.round(box.height * box.scale),
  };
  // The screen shows the scrolled page a little after the page has scrolled.
  let picker;
  let coloured = 0;
  try {
    await waitFor(
      async () => {
        picker = await desk.screenshot("picker");
        coloured = colouredFraction(picker, at);
        return coloured > 0.15;
      },
      "the tile's emoji drawn in colour",
      { interval: 500 },
    );
  } finally {
    note(`the tile's emoji: ${JSON.stringify(at)}, ${coloured.toFixed(3)} of its box coloured`);
    await keepPicture(desk, picker, { x: at.x - 160, y: at.y - 200, width: 520, height: 320 }, "picker");
  }

  // The display window alone in front of the desktop; its effects off, so that only figures draw.
  await desk.invoke("main", "plugin:window|hide");
  await desk.call("main", "store", "setDisplayEffectEnabled", false);
  await waitFor(async () => !(await desk.state("pet")).store.displayEffectEnabled, "effects off");
  const single = await desk.settledGeometry(
    "pet",
    (g) => g.visible && g.width === 264 && g.height === 330,
    "the display window at its default size",
  );
  await desk.waitForStage();
  await waitFor(async () => {
    const m = litMargins(desk, await desk.screenshot("loading"), single);
    return m.count > 0.04 * single.width * single.height;
  }, "the default figure drawn");

  // Turned round with Ctrl-drags (and the auto-rotation), looked at after each.
  const [cx, cy] = [single.x + single.width / 2, single.y + single.height / 2];
  for (let turn = 0; turn < 8; turn++) {
    const shot = await expectInside(desk, single, `the default figure, turn ${turn}`, "single");
    if (turn === 0) await keepPicture(desk, shot, single, "display-default-figure");
    const { yaw } = (await desk.state("pet")).view;
    await desk.xdo("keydown", "ctrl");
    await dragBy(desk, cx, cy, 80, 0, 4);
    await desk.xdo("keyup", "ctrl");
    await waitFor(async () => (await desk.state("pet")).view.yaw !== yaw, "the figure turned");
  }

  await expectBrightnessFollowed(desk, single, "the default figure");

  // The showcase of the six shipped figures, in each layout.
  await desk.call("main", "store", "setDisplayMode", "showcase");
  for (const layout of ["hero-steps", "single-row", "tiered-rows"]) {
    await desk.call("main", "store", "setShowcaseLayoutId", layout);
    // Six figures lay "single-row" out as "tiered-rows".
    const shown = layout === "single-row" ? "tiered-rows" : layout;
    await waitFor(async () => {
      const { store } = await desk.state("pet");
      return store.showcaseLayoutId === shown && store.showcasePetIds.length === 6;
    }, `the showcase in ${shown}`);
    const showcase = await desk.settledGeometry(
      "pet",
      (g) => g.visible && g.width === 360 && g.height === 378,
      "the display window at its showcase size",
    );
    await waitFor(async () => {
      const m = litMargins(desk, await desk.screenshot("loading"), showcase);
      return m.count > 0.04 * showcase.width * showcase.height;
    }, "the six figures drawn");
    for (let look = 0; look < 3; look++) {
      const shot = await expectInside(desk, showcase, `six figures in ${layout}`, "showcase");
      if (look === 0) await keepPicture(desk, shot, showcase, `display-showcase-${layout}`);
    }
    if (layout === "hero-steps") await expectBrightnessFollowed(desk, showcase, "the showcase");
  }
  await desk.quit();
});
