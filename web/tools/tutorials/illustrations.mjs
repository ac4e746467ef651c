// Draws the eight tutorial illustrations (960 x 420, the interface palette, no words but "GLB"
// and step numbers) into public/tutorials/. Run from web/: node tools/tutorials/illustrations.mjs
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import {
  arrow,
  astronaut,
  card,
  checkBadge,
  crossBadge,
  glbFile,
  imageFile,
  numberBadge,
  slider,
  textBars,
} from "./parts.mjs";
import {
  circle,
  ellipse,
  group,
  illustration,
  line,
  palette,
  path as pathEl,
  rect,
} from "./svg.mjs";

export const outputDir = path.resolve(
  path.dirname(fileURLToPath(import.meta.url)),
  "../../public/tutorials",
);

const outline = { stroke: palette.dark, "stroke-width": 3 };

// A figure in the middle, the four parts of its brief around it.
function referenceBrief() {
  const boxes = [
    { x: 60, y: 50, cx: 270, cy: 130 },
    { x: 60, y: 230, cx: 270, cy: 290 },
    { x: 690, y: 50, cx: 690, cy: 130 },
    { x: 690, y: 230, cx: 690, cy: 290 },
  ];
  const icons = [
    // Character: a head with a visor.
    group([
      circle(125, 120, 34, { fill: palette.paleMint, ...outline }),
      rect(103, 106, 44, 28, { rx: 12, fill: palette.lilac, ...outline }),
    ]),
    // Pose: a stick figure mid-stride.
    group([
      circle(125, 262, 12, { fill: palette.paleMint, ...outline }),
      pathEl(
        "M 125 274 V 306 M 125 284 L 104 272 M 125 284 L 148 296 M 125 306 L 110 334 M 125 306 L 142 332",
        { fill: "none", ...outline },
      ),
    ]),
    // Materials: three swatches.
    group([
      circle(730, 120, 20, { fill: palette.mint, ...outline }),
      circle(770, 120, 20, { fill: palette.lilac, ...outline }),
      circle(810, 120, 20, { fill: palette.cream, ...outline }),
    ]),
    // Accessories: a star and a small shield.
    group([
      pathEl(
        "M 740 268 l 8 16 l 18 3 l -13 12 l 3 18 l -16 -9 l -16 9 l 3 -18 l -13 -12 l 18 -3 z",
        { fill: palette.mint, ...outline },
      ),
      pathEl("M 800 270 h 36 v 22 q 0 22 -18 30 q -18 -8 -18 -30 z", {
        fill: palette.lilac,
        ...outline,
      }),
    ]),
  ];
  return illustration([
    card(370, 34, 220, 352, palette.paleMint),
    astronaut(480, 340, 1.1, "front"),
    ...boxes.flatMap((box, i) => [
      line(box.cx, box.cy, i < 2 ? 370 : 590, box.cy, {
        stroke: palette.mintDeep,
        "stroke-width": 4,
        "stroke-dasharray": "2 10",
      }),
      card(box.x, box.y, 210, 140),
      icons[i],
      textBars(box.x + (i < 2 ? 120 : 20), box.y + 100, i < 2 ? [70, 48] : [170, 110]),
    ]),
    ...boxes.map((box, i) => numberBadge(box.x + 196, box.y + 14, i + 1, 18)),
  ]);
}

// The same astronaut from the front, the side and the back.
function referenceViews() {
  return illustration(
    [0, 1, 2].flatMap((i) => {
      const x = 60 + i * 290;
      return [
        card(x, 40, 260, 340),
        line(x + 30, 330, x + 230, 330, { stroke: palette.border, "stroke-width": 3 }),
        astronaut(x + 130, 326, 1.1, ["front", "side", "back"][i]),
        numberBadge(x + 232, 68, i + 1, 18),
      ];
    }),
  );
}

// A reference image, an outside 3D tool, and the GLB that comes out.
function externalHandoff() {
  const cubeX = 480;
  const cubeY = 210;
  return illustration([
    card(50, 80, 220, 260),
    imageFile(80, 110, 160, 120),
    astronaut(160, 222, 0.42, "front"),
    textBars(80, 260, [160, 120, 140]),
    arrow(290, 210, 360),
    card(370, 60, 220, 300, palette.paleMint),
    // An isometric cube for the 3D tool, with orbit rings around it.
    ellipse(cubeX, cubeY, 92, 34, { fill: "none", stroke: palette.lilac, "stroke-width": 4 }),
    pathEl(`M ${cubeX} ${cubeY - 80} l 62 34 v 76 l -62 34 l -62 -34 v -76 z`, {
      fill: palette.mint,
      ...outline,
    }),
    pathEl(`M ${cubeX - 62} ${cubeY - 46} l 62 34 l 62 -34 M ${cubeX} ${cubeY - 12} v 76`, {
      fill: "none",
      ...outline,
    }),
    pathEl(`M ${cubeX} ${cubeY - 80} l 62 34 l -62 34 l -62 -34 z`, {
      fill: palette.paleMint,
      ...outline,
    }),
    pathEl(`M ${cubeX - 92} ${cubeY} a 92 34 0 0 0 184 0`, {
      fill: "none",
      stroke: palette.lilac,
      "stroke-width": 4,
    }),
    arrow(600, 210, 670),
    glbFile(700, 90, 190, 240),
  ]);
}

// The GLB beside four checked rows: format, textures, extensions, size.
function glbChecklist() {
  const rowIcons = [
    // Format: a small cube.
    (x, y) =>
      group([
        pathEl(`M ${x} ${y - 22} l 22 12 v 24 l -22 12 l -22 -12 v -24 z`, {
          fill: palette.mint,
          ...outline,
        }),
        pathEl(`M ${x - 22} ${y - 10} l 22 12 l 22 -12 M ${x} ${y + 2} v 24`, {
          fill: "none",
          ...outline,
        }),
      ]),
    // Textures: a checkered swatch.
    (x, y) =>
      group([
        rect(x - 22, y - 22, 44, 44, { rx: 6, fill: palette.cream, ...outline }),
        rect(x - 20, y - 20, 20, 20, { fill: palette.lilac }),
        rect(x, y, 20, 20, { fill: palette.lilac }),
      ]),
    // Extensions: a plug.
    (x, y) =>
      group([
        rect(x - 18, y - 10, 36, 28, { rx: 8, fill: palette.paleMint, ...outline }),
        line(x - 8, y - 10, x - 8, y - 24, outline),
        line(x + 8, y - 10, x + 8, y - 24, outline),
        line(x, y + 18, x, y + 26, outline),
      ]),
    // Size: a gauge in three bands.
    (x, y) =>
      group([
        rect(x - 24, y - 8, 16, 16, { rx: 3, fill: palette.mint }),
        rect(x - 8, y - 8, 16, 16, { fill: palette.lilac }),
        rect(x + 8, y - 8, 16, 16, { rx: 3, fill: palette.dark }),
        rect(x - 24, y - 8, 48, 16, { rx: 4, fill: "none", ...outline }),
      ]),
  ];
  return illustration([
    card(60, 50, 260, 320, palette.paleMint),
    glbFile(110, 90, 160, 210),
    rect(110, 320, 160, 14, { rx: 7, fill: palette.border }),
    rect(110, 320, 96, 14, { rx: 7, fill: palette.mint }),
    ...rowIcons.flatMap((icon, i) => {
      const y = 88 + i * 82;
      return [
        card(370, y - 32, 530, 64),
        icon(415, y),
        textBars(460, y - 10, [260, 180]),
        checkBadge(860, y, 20),
      ];
    }),
  ]);
}

// Four numbered steps: choose the file, inspect it, preview it, save it.
function importFlow() {
  const icons = [
    // Select: a folder.
    (x, y) =>
      group([
        pathEl(`M ${x - 44} ${y - 26} h 30 l 10 10 h 48 v 52 h -88 z`, {
          fill: palette.mint,
          ...outline,
        }),
        rect(x - 44, y - 8, 88, 44, { rx: 6, fill: palette.paleMint, ...outline }),
      ]),
    // Inspect: a magnifier over a file.
    (x, y) =>
      group([
        rect(x - 34, y - 36, 56, 72, { rx: 8, fill: palette.cream, ...outline }),
        circle(x + 4, y, 22, { fill: palette.paleMint, stroke: palette.dark, "stroke-width": 5 }),
        line(x + 20, y + 16, x + 38, y + 34, { stroke: palette.dark, "stroke-width": 7 }),
      ]),
    // Preview: a small figure on a plane.
    (x, y) => group([astronaut(x, y + 38, 0.3, "front")]),
    // Save: a check in a disc.
    (x, y) => checkBadge(x, y, 34),
  ];
  return illustration([
    line(150, 90, 810, 90, { stroke: palette.border, "stroke-width": 6 }),
    ...icons.flatMap((icon, i) => {
      const cx = 150 + i * 220;
      return [
        numberBadge(cx, 90, i + 1, 26),
        card(cx - 90, 150, 180, 210, i === 2 ? palette.paleMint : palette.cream),
        icon(cx, 235),
        textBars(cx - 55, 305, [110, 76]),
        ...(i < 3 ? [arrow(cx + 96, 255, cx + 124)] : []),
      ];
    }),
  ]);
}

// The preview with a figure on its plane beside scale, height and rotation sliders.
function tunePreview() {
  const controls = [
    // Scale: two arrows apart.
    (x, y) =>
      pathEl(
        `M ${x - 14} ${y + 14} l 28 -28 m -12 0 h 12 v 12 M ${x - 14} ${y + 14} v -12 m 0 12 h 12`,
        { fill: "none", ...outline },
      ),
    // Position: an up-and-down arrow.
    (x, y) =>
      pathEl(
        `M ${x} ${y - 18} v 36 M ${x - 9} ${y - 9} l 9 -9 l 9 9 M ${x - 9} ${y + 9} l 9 9 l 9 -9`,
        { fill: "none", ...outline },
      ),
    // Rotation: a turning arrow.
    (x, y) =>
      pathEl(`M ${x + 16} ${y - 4} a 16 16 0 1 1 -6 -12 m 6 -8 v 10 h -10`, {
        fill: "none",
        ...outline,
      }),
  ];
  return illustration([
    card(50, 40, 480, 340, palette.paleMint),
    ellipse(290, 318, 150, 30, { fill: palette.mint, stroke: palette.mintDeep, "stroke-width": 3 }),
    astronaut(290, 312, 1.0, "front"),
    // A turning hint around the figure's legs.
    pathEl("M 196 262 A 100 22 0 0 0 384 262", {
      fill: "none",
      stroke: palette.lilac,
      "stroke-width": 5,
      "stroke-dasharray": "14 10",
    }),
    pathEl("M 370 248 L 386 262 L 366 270", {
      fill: "none",
      stroke: palette.lilac,
      "stroke-width": 5,
    }),
    ...controls.flatMap((icon, i) => {
      const y = 96 + i * 100;
      return [card(570, y - 40, 340, 80), icon(612, y), slider(650, y, 230, [0.55, 0.3, 0.7][i])];
    }),
  ]);
}

// Three ways inspection stops a file: a texture left outside, a required extension, a damaged file.
function troubleshootValidation() {
  const cards = [
    // External texture: the GLB and a separate image joined by a dashed line.
    (x) =>
      group([
        glbFile(x + 30, 110, 110, 140),
        line(x + 146, 180, x + 176, 180, {
          stroke: palette.dark,
          "stroke-width": 4,
          "stroke-dasharray": "6 8",
        }),
        imageFile(x + 180, 150, 70, 60),
      ]),
    // Unsupported extension: the GLB with a foreign plug attached.
    (x) =>
      group([
        glbFile(x + 50, 110, 110, 140),
        rect(x + 176, 150, 58, 44, { rx: 10, fill: palette.lilac, ...outline }),
        line(x + 160, 172, x + 176, 172, { stroke: palette.dark, "stroke-width": 5 }),
        line(x + 220, 150, x + 220, 134, outline),
        line(x + 192, 150, x + 192, 134, outline),
      ]),
    // Damaged GLB: a file torn along a zigzag.
    (x) =>
      group([
        glbFile(x + 70, 110, 130, 140, palette.paleMint),
        pathEl(`M ${x + 62} 190 l 24 -14 l 18 16 l 22 -16 l 20 16 l 24 -14 l 26 14 l 14 -8`, {
          fill: "none",
          stroke: palette.cream,
          "stroke-width": 12,
        }),
        pathEl(`M ${x + 62} 190 l 24 -14 l 18 16 l 22 -16 l 20 16 l 24 -14 l 26 14 l 14 -8`, {
          fill: "none",
          stroke: palette.dark,
          "stroke-width": 3,
        }),
      ]),
  ];
  return illustration(
    cards.flatMap((draw, i) => {
      const x = 50 + i * 295;
      return [
        card(x, 50, 270, 320),
        draw(x),
        crossBadge(x + 236, 84, 22),
        textBars(x + 40, 296, [190, 130]),
      ];
    }),
  );
}

// The route: check in an outside viewer, then optimise, then tune the display.
function troubleshootDisplay() {
  const stops = [
    // External viewer: a monitor with an eye.
    (x, y) =>
      group([
        rect(x - 70, y - 50, 140, 96, { rx: 12, fill: palette.cream, ...outline }),
        line(x, y + 46, x, y + 66, outline),
        line(x - 30, y + 66, x + 30, y + 66, outline),
        pathEl(`M ${x - 40} ${y - 2} q 40 -38 80 0 q -40 38 -80 0 z`, {
          fill: palette.paleMint,
          ...outline,
        }),
        circle(x, y - 2, 12, { fill: palette.lilac, ...outline }),
      ]),
    // Optimisation: a large texture grid shrinking into a small one.
    (x, y) =>
      group([
        rect(x - 74, y - 50, 84, 84, { rx: 6, fill: palette.cream, ...outline }),
        pathEl(
          `M ${x - 74} ${y - 22} h 84 M ${x - 74} ${y + 6} h 84 M ${x - 46} ${y - 50} v 84 M ${x - 18} ${y - 50} v 84`,
          { fill: "none", stroke: palette.border, "stroke-width": 3 },
        ),
        arrow(x + 14, y - 8, x + 40, palette.dark),
        rect(x + 44, y - 24, 34, 34, { rx: 4, fill: palette.mint, ...outline }),
      ]),
    // Display tuning: the figure on its plane with a slider.
    (x, y) =>
      group([
        ellipse(x, y + 48, 66, 14, {
          fill: palette.mint,
          stroke: palette.mintDeep,
          "stroke-width": 3,
        }),
        astronaut(x, y + 44, 0.42, "front"),
        slider(x - 60, y + 86, 120, 0.6),
      ]),
  ];
  return illustration([
    ...stops.flatMap((draw, i) => {
      const cx = 170 + i * 310;
      return [
        card(cx - 120, 60, 240, 300, i === 2 ? palette.paleMint : palette.cream),
        numberBadge(cx - 88, 92, i + 1, 20),
        draw(cx, 190),
        ...(i < 2 ? [arrow(cx + 128, 210, cx + 182)] : []),
      ];
    }),
  ]);
}

/** File name -> SVG text. */
export const illustrations = {
  "reference-brief.svg": referenceBrief,
  "reference-views.svg": referenceViews,
  "external-handoff.svg": externalHandoff,
  "glb-checklist.svg": glbChecklist,
  "import-flow.svg": importFlow,
  "tune-preview.svg": tunePreview,
  "troubleshoot-validation.svg": troubleshootValidation,
  "troubleshoot-display.svg": troubleshootDisplay,
};

function main() {
  fs.mkdirSync(outputDir, { recursive: true });
  for (const [name, draw] of Object.entries(illustrations)) {
    fs.writeFileSync(path.join(outputDir, name), draw());
    console.log(`wrote public/tutorials/${name}`);
  }
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) main();
