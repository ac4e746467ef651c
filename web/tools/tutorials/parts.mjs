// Shapes the tutorial illustrations share: the astronaut figure, a GLB file, arrows, badges.
import { circle, ellipse, group, label, line, palette, path, rect } from "./svg.mjs";

const outline = { stroke: palette.dark, "stroke-width": 3 };
const suit = { fill: palette.paleMint, ...outline };

/** A card: a rounded panel with the border colour. */
export const card = (x, y, width, height, fill = palette.cream) =>
  rect(x, y, width, height, { rx: 20, fill, stroke: palette.border, "stroke-width": 3 });

/**
 * The astronaut figure standing with its feet at (cx, baseY), about 235 * s tall; `view` is
 * "front", "side" or "back".
 */
export function astronaut(cx, baseY, s, view = "front") {
  const u = (v) => v * s;
  const parts = [ellipse(cx, baseY + u(4), u(62), u(10), { fill: palette.border })];
  // The antenna sits on one side of the helmet: mirrored from behind, near the back from the side.
  const antenna = (dx) => [
    line(cx + u(dx * 0.7), baseY - u(224), cx + u(dx), baseY - u(252), {
      stroke: palette.dark,
      "stroke-width": 3,
    }),
    circle(cx + u(dx), baseY - u(254), u(5), { fill: palette.lilac, ...outline }),
  ];
  if (view === "side") {
    parts.push(
      rect(cx + u(14), baseY - u(150), u(34), u(80), { rx: u(10), fill: palette.mint, ...outline }),
      rect(cx - u(14), baseY - u(62), u(26), u(62), { rx: u(9), ...suit }),
      rect(cx - u(20), baseY - u(12), u(36), u(14), { rx: u(6), fill: palette.dark }),
      rect(cx - u(26), baseY - u(154), u(50), u(100), { rx: u(20), ...suit }),
      rect(cx - u(12), baseY - u(140), u(22), u(80), { rx: u(11), ...suit }),
      ...antenna(12),
      circle(cx, baseY - u(192), u(44), suit),
      path(
        `M ${cx - u(44)} ${baseY - u(210)} q ${u(-6)} ${u(20)} ${u(4)} ${u(40)} h ${u(22)} v ${u(-44)} z`,
        {
          fill: palette.lilac,
          ...outline,
        },
      ),
    );
    return group(parts);
  }
  for (const side of [-1, 1]) {
    parts.push(
      rect(cx + side * u(13) - u(13), baseY - u(62), u(26), u(62), { rx: u(9), ...suit }),
      rect(cx + side * u(14) - u(17), baseY - u(12), u(34), u(14), {
        rx: u(6),
        fill: palette.dark,
      }),
      rect(cx + side * u(47) - u(11), baseY - u(142), u(22), u(78), { rx: u(11), ...suit }),
      circle(cx + side * u(47), baseY - u(60), u(10), { fill: palette.dark }),
    );
  }
  parts.push(rect(cx - u(37), baseY - u(154), u(74), u(100), { rx: u(22), ...suit }));
  if (view === "front") {
    parts.push(
      rect(cx - u(20), baseY - u(130), u(40), u(30), { rx: u(8), fill: palette.cream, ...outline }),
      circle(cx - u(8), baseY - u(115), u(5), { fill: palette.mint }),
      circle(cx + u(8), baseY - u(115), u(5), { fill: palette.lilac }),
      ...antenna(-30),
      circle(cx, baseY - u(192), u(44), suit),
      rect(cx - u(30), baseY - u(212), u(60), u(40), {
        rx: u(18),
        fill: palette.lilac,
        ...outline,
      }),
      path(`M ${cx - u(16)} ${baseY - u(202)} q ${u(8)} ${u(-6)} ${u(16)} ${u(-4)}`, {
        fill: "none",
        stroke: palette.cream,
        "stroke-width": u(4),
      }),
    );
  } else {
    parts.push(
      rect(cx - u(28), baseY - u(150), u(56), u(76), { rx: u(12), fill: palette.mint, ...outline }),
      line(cx - u(14), baseY - u(128), cx + u(14), baseY - u(128), {
        stroke: palette.dark,
        "stroke-width": 3,
      }),
      line(cx - u(14), baseY - u(112), cx + u(14), baseY - u(112), {
        stroke: palette.dark,
        "stroke-width": 3,
      }),
      ...antenna(30),
      circle(cx, baseY - u(192), u(44), suit),
    );
  }
  return group(parts);
}

/** A GLB file: a page with a folded corner and the word GLB. */
export function glbFile(x, y, width, height, fill = palette.mint) {
  const fold = width * 0.28;
  return group([
    path(
      `M ${x} ${y + 14} q 0 -14 14 -14 H ${x + width - fold} L ${x + width} ${y + fold} V ${y + height - 14} q 0 14 -14 14 H ${x + 14} q -14 0 -14 -14 Z`,
      {
        fill,
        ...outline,
      },
    ),
    path(`M ${x + width - fold} ${y} V ${y + fold} H ${x + width}`, {
      fill: palette.paleMint,
      ...outline,
    }),
    label(x + width / 2, y + height * 0.62, "GLB", {
      "font-size": Math.round(width * 0.3),
      fill: palette.dark,
    }),
  ]);
}

/** An arrow pointing right from (x1, y) to (x2, y). */
export const arrow = (x1, y, x2, color = palette.mintDeep) =>
  group([
    line(x1, y, x2 - 10, y, { stroke: color, "stroke-width": 6 }),
    path(`M ${x2 - 18} ${y - 14} L ${x2} ${y} L ${x2 - 18} ${y + 14}`, {
      fill: "none",
      stroke: color,
      "stroke-width": 6,
    }),
  ]);

export const checkBadge = (cx, cy, r = 18) =>
  group([
    circle(cx, cy, r, { fill: palette.mint, stroke: palette.mintDeep, "stroke-width": 3 }),
    path(`M ${cx - r * 0.45} ${cy} l ${r * 0.3} ${r * 0.32} l ${r * 0.55} ${r * -0.62}`, {
      fill: "none",
      stroke: palette.cream,
      "stroke-width": Math.max(3, r * 0.2),
    }),
  ]);

export const crossBadge = (cx, cy, r = 18) =>
  group([
    circle(cx, cy, r, { fill: palette.lilac, ...outline }),
    path(
      `M ${cx - r * 0.38} ${cy - r * 0.38} L ${cx + r * 0.38} ${cy + r * 0.38} M ${cx + r * 0.38} ${cy - r * 0.38} L ${cx - r * 0.38} ${cy + r * 0.38}`,
      {
        stroke: palette.dark,
        "stroke-width": Math.max(3, r * 0.18),
      },
    ),
  ]);

/** A round badge holding a step number. */
export const numberBadge = (cx, cy, n, r = 22) =>
  group([
    circle(cx, cy, r, { fill: palette.dark }),
    label(cx, cy + 1, String(n), { "font-size": Math.round(r * 1.1), fill: palette.cream }),
  ]);

/** Grey bars standing for lines of text. */
export const textBars = (x, y, widths, gap = 18) =>
  group(
    widths.map((width, i) => rect(x, y + i * gap, width, 9, { rx: 4.5, fill: palette.border })),
  );

/** A small picture frame with a hill and a sun, standing for an image file. */
export function imageFile(x, y, width, height, fill = palette.cream) {
  return group([
    rect(x, y, width, height, { rx: 12, fill, ...outline }),
    circle(x + width * 0.3, y + height * 0.32, Math.min(width, height) * 0.1, {
      fill: palette.lilac,
    }),
    path(
      `M ${x + 8} ${y + height - 10} L ${x + width * 0.42} ${y + height * 0.5} L ${x + width * 0.62} ${y + height * 0.72} L ${x + width * 0.78} ${y + height * 0.58} L ${x + width - 8} ${y + height - 10} Z`,
      {
        fill: palette.mint,
      },
    ),
  ]);
}

/** A slider: track, filled part and knob. */
export const slider = (x, y, width, fraction) =>
  group([
    rect(x, y - 5, width, 10, { rx: 5, fill: palette.border }),
    rect(x, y - 5, width * fraction, 10, { rx: 5, fill: palette.mint }),
    circle(x + width * fraction, y, 13, {
      fill: palette.cream,
      stroke: palette.mintDeep,
      "stroke-width": 4,
    }),
  ]);
