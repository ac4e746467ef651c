// A tiny SVG writer for the tutorial illustrations: each helper answers one element's text.

export const WIDTH = 960;
export const HEIGHT = 420;

/** The interface palette; the illustrations use these colours and no others. */
export const palette = {
  cream: "#fffbf5",
  mint: "#7bc8a8",
  mintDeep: "#5bae92",
  dark: "#25221f",
  border: "#e8e0d2",
  paleMint: "#e7f5ef",
  lilac: "#b7a4d7",
};

const number = (value) => (Number.isInteger(value) ? String(value) : value.toFixed(2));

function attributes(attrs) {
  return Object.entries(attrs)
    .filter(([, value]) => value !== undefined)
    .map(([name, value]) => ` ${name}="${typeof value === "number" ? number(value) : value}"`)
    .join("");
}

export const el = (name, attrs, children = []) =>
  children.length === 0
    ? `<${name}${attributes(attrs)}/>`
    : `<${name}${attributes(attrs)}>${children.join("")}</${name}>`;

export const rect = (x, y, width, height, attrs = {}) =>
  el("rect", { x, y, width, height, ...attrs });
export const circle = (cx, cy, r, attrs = {}) => el("circle", { cx, cy, r, ...attrs });
export const ellipse = (cx, cy, rx, ry, attrs = {}) => el("ellipse", { cx, cy, rx, ry, ...attrs });
export const line = (x1, y1, x2, y2, attrs = {}) =>
  el("line", { x1, y1, x2, y2, "stroke-linecap": "round", ...attrs });
export const path = (d, attrs = {}) =>
  el("path", { d, "stroke-linecap": "round", "stroke-linejoin": "round", ...attrs });
export const group = (children, attrs = {}) => el("g", attrs, children);

/** The only words the illustrations carry: "GLB" and step numbers. */
export function label(x, y, text, attrs = {}) {
  return el(
    "text",
    {
      x,
      y,
      "text-anchor": "middle",
      "dominant-baseline": "central",
      "font-family": "Nunito, 'PingFang SC', sans-serif",
      "font-weight": 800,
      ...attrs,
    },
    [text],
  );
}

/** The whole picture: a rounded cream panel with its border. */
export function illustration(children) {
  return (
    el(
      "svg",
      {
        xmlns: "http://www.w3.org/2000/svg",
        width: WIDTH,
        height: HEIGHT,
        viewBox: `0 0 ${WIDTH} ${HEIGHT}`,
      },
      [
        rect(2, 2, WIDTH - 4, HEIGHT - 4, {
          rx: 32,
          fill: palette.cream,
          stroke: palette.border,
          "stroke-width": 3,
        }),
        ...children,
      ],
    ) + "\n"
  );
}
