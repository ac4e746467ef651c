// Nimbrel folk: small sparkle people in scalloped gowns, with a glowing
// sparkle tuft, tiny wings and a keepsake of their own.
import {
  Kit,
  deg,
  TAU,
  sparkleShape,
  starShape,
  heartShape,
  figureRoot,
  standOnGround,
  mix,
} from "./kit.mjs";
import { rotationTrack, positionTrack, hop, envelope, clip } from "./animation.mjs";
import * as THREE from "three";

const SKIN = "#FFF1E4";
const STARLIGHT = "#FFE7A3";

/** Per-figure look: gown colour, topper, keepsake, eye style, arm poses. */
export const NIMBREL = {
  "nimbrel-01": {
    accent: "#8FAEDC",
    top: "sparkle",
    keep: "wand",
    eyes: "dots",
    right: [-0.2, 0, 1.4],
    left: [0, 0, 0.35],
  },
  "nimbrel-02": {
    accent: "#EFA6A8",
    top: "twins",
    keep: "heart",
    eyes: "happy",
    right: [-1.1, 0, -0.35],
    left: [-1.1, 0, -0.35],
  },
  "nimbrel-03": {
    accent: "#8AC6D6",
    top: "moon",
    keep: "star",
    eyes: "dots",
    right: [-0.9, 0, 0.1],
    left: [0, 0, 0.35],
  },
  "nimbrel-04": {
    accent: "#8AC8A7",
    top: "flowers",
    keep: "leafwings",
    eyes: "happy",
    right: [0, 0, 0.45],
    left: [0, 0, 0.45],
  },
  "nimbrel-05": {
    accent: "#A9C777",
    top: "sparkle",
    keep: "orb",
    eyes: "dots",
    right: [-1.1, 0, -0.3],
    left: [-1.1, 0, -0.3],
  },
  "nimbrel-06": {
    accent: "#C8B8E4",
    top: "nightcap",
    keep: "pillow",
    eyes: "sleepy",
    right: [-1.0, 0, -0.2],
    left: [-1.0, 0, -0.2],
  },
};

function gown(kit, body, look) {
  const fabric = kit.mat("Gown", look.accent, { rough: 0.75 });
  const profile = [];
  const rows = kit.seg(9, 5);
  for (let i = 0; i <= rows; i++) {
    const t = i / rows;
    profile.push([0.1 + 0.17 * (1 - t) ** 1.6, 0.05 + t * 0.38]);
  }
  profile.unshift([0.0, 0.05]);
  profile.push([0.0, 0.44]);
  const mesh = kit.lathe(body, fabric, profile, { radial: kit.seg(36, 12) });
  // Scalloped hem: the lower rim waves in and out.
  const position = mesh.geometry.attributes.position;
  for (let i = 0; i < position.count; i++) {
    const x = position.getX(i);
    const y = position.getY(i);
    const z = position.getZ(i);
    const low = Math.max(0, 1 - (y - 0.05) / 0.2);
    const k = 1 + 0.06 * low * Math.cos(Math.atan2(z, x) * 9);
    position.setXYZ(i, x * k, y - 0.025 * low * (1 + Math.cos(Math.atan2(z, x) * 9)) * 0.5, z * k);
  }
  mesh.geometry.computeVertexNormals();
  const pale = kit.mat("Collar", mix(look.accent, "#FFFFFF", 0.65), { rough: 0.7 });
  kit.torus(body, pale, 0.1, 0.03, { p: [0, 0.43, 0], r: [Math.PI / 2, 0, 0] });
  // Star buttons down the front.
  const glow = kit.mat("Starlight", STARLIGHT, { rough: 0.4, emissive: STARLIGHT, glow: 0.5 });
  kit.puffy(body, glow, starShape(5, 0.026, 0.45), 0.02, { p: [0, 0.33, 0.145], r: [-0.35, 0, 0] });
  kit.puffy(body, glow, starShape(5, 0.02, 0.45), 0.018, { p: [0, 0.24, 0.18], r: [-0.35, 0, 0] });
  const shoe = kit.mat("Shoe", mix(look.accent, "#3B3050", 0.45), { rough: 0.6 });
  for (const side of [-1, 1]) {
    kit.sphere(body, shoe, 0.055, { p: [side * 0.08, 0.035, 0.1], s: [1, 0.65, 1.3] });
  }
}

function face(kit, head, look) {
  const ink = kit.mat("Eye", "#2B2338", { rough: 0.35 });
  const white = kit.mat("EyeShine", "#FFFFFF", { rough: 0.3, emissive: "#FFFFFF", glow: 0.4 });
  const blush = kit.mat("Blush", "#FFA5B8", { rough: 0.7 });
  for (const side of [-1, 1]) {
    const p = [side * 0.075, 0.0, 0.185];
    if (look.eyes === "dots") {
      kit.sphere(head, ink, 0.028, { p, r: [0, side * 0.38, 0], s: [0.9, 1.15, 0.5] });
      kit.sphere(head, white, 0.009, { p: [p[0] + 0.008, 0.014, 0.2] });
    } else {
      // Closed eyes: an arc up (happy) or down (sleepy).
      const rz = look.eyes === "happy" ? 0 : Math.PI;
      kit.torus(head, ink, 0.024, 0.007, {
        p,
        r: [0, side * 0.38, rz],
        arc: Math.PI,
        radial: kit.seg(10, 6),
      });
    }
    kit.sphere(head, blush, 0.03, {
      p: [side * 0.12, -0.045, 0.16],
      r: [0, side * 0.6, 0],
      s: [1.1, 0.55, 0.3],
    });
  }
  kit.torus(head, ink, 0.016, 0.005, {
    p: [0, -0.05, 0.195],
    r: [0.2, 0, Math.PI],
    arc: Math.PI,
    radial: kit.seg(10, 6),
  });
}

function topper(kit, head, look) {
  const glow = kit.mat("Starlight", STARLIGHT, { rough: 0.4, emissive: STARLIGHT, glow: 0.5 });
  const hair = kit.mat("Hair", mix(look.accent, "#FFFFFF", 0.35), { rough: 0.7 });
  // Soft hair cap in a paler shade of the gown.
  kit.sphere(head, hair, 0.207, { p: [0, 0.012, -0.012], thetaLength: 1.35, r: [-0.3, 0, 0] });
  for (const x of [-0.085, 0.0, 0.085]) {
    kit.sphere(head, hair, 0.065, {
      p: [x, 0.125, 0.125],
      s: [1.1, 0.6, 0.7],
      r: [0.5, 0, x * -3],
    });
  }
  if (look.top === "sparkle") {
    kit.puffy(head, glow, sparkleShape(0.1), 0.07, { p: [0, 0.25, 0] });
  } else if (look.top === "twins") {
    for (const side of [-1, 1]) {
      kit.puffy(head, glow, sparkleShape(0.08), 0.058, {
        p: [side * 0.11, 0.25, 0],
        r: [0, 0, side * -0.4],
      });
    }
  } else if (look.top === "moon") {
    const moon = new THREE.Shape();
    const R = 0.11;
    const d = 0.07;
    const yi = Math.sqrt(R * R - (d * d) / 4);
    const alpha = Math.atan2(yi, d / 2);
    moon.absarc(0, 0, R, alpha, TAU - alpha, false);
    moon.absarc(d, 0, R, Math.PI + alpha, Math.PI - alpha, true);
    kit.extrude(head, glow, moon, 0.035, {
      p: [-0.015, 0.29, 0],
      r: [0, 0, -0.5],
      bevel: 0.016,
      curveSegments: kit.seg(5, 3),
    });
  } else if (look.top === "flowers") {
    const colours = ["#FFD3E0", "#FFF4B8", "#FFD3E0", "#DDEBFF", "#FFF4B8"];
    colours.forEach((c, i) => {
      const a = deg(-70 + i * 35);
      const centre = [Math.sin(a) * 0.17, 0.14 + Math.cos(a) * 0.06, Math.cos(a) * 0.0 - 0.02];
      const flower = kit.group(head, `Flower${i}`, { p: centre, r: [0, 0, -a * 0.8] });
      const petal = kit.mat(`Petal${i}`, c, { rough: 0.6 });
      for (let k = 0; k < 5; k++) {
        const b = (k / 5) * TAU;
        kit.sphere(flower, petal, 0.026, {
          p: [Math.cos(b) * 0.026, 0.01, Math.sin(b) * 0.026],
          s: [1, 0.45, 1],
          w: 8,
          h: 5,
        });
      }
      kit.sphere(flower, kit.mat("FlowerHeart", "#FFC857", { rough: 0.6 }), 0.016, {
        p: [0, 0.018, 0],
      });
    });
  } else if (look.top === "nightcap") {
    const cap = kit.mat("Nightcap", mix(look.accent, "#5E4E8C", 0.3), { rough: 0.85 });
    kit.tube(
      head,
      cap,
      [
        [0, 0.1, 0],
        [0, 0.2, -0.01],
        [0.04, 0.3, -0.03],
        [0.14, 0.34, -0.05],
        [0.22, 0.29, -0.06],
      ],
      (t) => 0.17 * (1 - t) + 0.012,
      { tubular: kit.seg(16, 8), radial: kit.seg(18, 8) },
    );
    kit.torus(head, kit.mat("CapTrim", "#FFFFFF", { rough: 0.9 }), 0.18, 0.035, {
      p: [0, 0.1, 0],
      r: [Math.PI / 2 - 0.15, 0, 0],
    });
    kit.sphere(head, glow, 0.04, { p: [0.23, 0.27, -0.06] });
  }
}

function wings(kit, body, look) {
  const wing =
    look.keep === "leafwings"
      ? kit.mat("Wing", "#BFE3B4", { rough: 0.5 })
      : kit.mat("Wing", "#F4F1FF", { rough: 0.35, emissive: "#E8E4FF", glow: 0.25 });
  const g = kit.group(body, "Wings", { p: [0, 0.36, -0.1] });
  for (const side of [-1, 1]) {
    kit.sphere(g, wing, 0.13, {
      p: [side * 0.13, 0.06, -0.02],
      r: [0.2, side * 0.5, side * -0.7],
      s: [0.55, 1.2, 0.12],
    });
    kit.sphere(g, wing, 0.09, {
      p: [side * 0.12, -0.08, -0.01],
      r: [0.2, side * 0.5, side * -1.8],
      s: [0.55, 1.1, 0.12],
    });
  }
  return g;
}

function arm(kit, parent, side, [forward, twist, outward], look) {
  const name = side < 0 ? "ArmRight" : "ArmLeft";
  const g = kit.group(parent, name, {
    p: [side * 0.09, 0.4, 0],
    r: [forward, twist, side * outward],
  });
  kit.capsule(g, kit.mat("Gown", look.accent, { rough: 0.75 }), 0.035, 0.08, { p: [0, -0.06, 0] });
  kit.sphere(g, kit.mat("Skin", SKIN, { rough: 0.7 }), 0.038, { p: [0, -0.125, 0] });
  return g;
}

function keepsake(kit, look, parts) {
  const glow = kit.mat("Starlight", STARLIGHT, { rough: 0.4, emissive: STARLIGHT, glow: 0.5 });
  const handOf = (a) => Kit.toRoot(a, [0, -0.14, 0]);
  const between = () => {
    const r = handOf(parts.right);
    const l = handOf(parts.left);
    return [(r[0] + l[0]) / 2, (r[1] + l[1]) / 2, (r[2] + l[2]) / 2 + 0.03];
  };
  if (look.keep === "wand") {
    const g = kit.attach(parts.right, "Wand", handOf(parts.right));
    kit.rod(g, kit.mat("WandStick", "#FFFFFF", { rough: 0.4 }), [0, -0.04, 0], [0, 0.2, 0], 0.01);
    kit.puffy(g, glow, sparkleShape(0.075), 0.049, { p: [0, 0.24, 0] });
  } else if (look.keep === "heart") {
    const g = kit.attach(parts.body, "Heart", between());
    kit.puffy(
      g,
      kit.mat("HeartPink", "#FF7F9A", { rough: 0.5, emissive: "#FF6F8E", glow: 0.3 }),
      heartShape(0.16),
      0.094,
      {
        p: [0, 0.01, 0],
      },
    );
  } else if (look.keep === "star") {
    const g = kit.attach(parts.right, "Star", handOf(parts.right));
    kit.puffy(g, glow, starShape(5, 0.07, 0.48), 0.058, { p: [0, 0.05, 0.02], r: [0, 0, 0.2] });
  } else if (look.keep === "orb") {
    const g = kit.attach(parts.body, "Orb", between());
    kit.sphere(
      g,
      kit.mat("Orb", "#FFE27A", { rough: 0.25, emissive: "#FFC93C", glow: 0.9 }),
      0.085,
      { p: [0, 0.04, 0.02] },
    );
    kit.torus(g, kit.mat("OrbRing", "#F7A8C4", { rough: 0.4 }), 0.115, 0.01, {
      p: [0, 0.04, 0.02],
      r: [1.2, 0.3, 0],
    });
  } else if (look.keep === "pillow") {
    const g = kit.attach(parts.body, "Pillow", between());
    const pillow = kit.mat("Pillow", "#FFF8EE", { rough: 0.9 });
    kit.sphere(g, pillow, 0.1, { p: [0, 0.01, 0.01], s: [1.25, 0.75, 0.45], r: [0, 0, 0.15] });
    for (const [x, y] of [
      [-0.115, 0.05],
      [0.12, 0.01],
      [-0.1, -0.04],
      [0.1, 0.085],
    ]) {
      kit.sphere(g, pillow, 0.025, { p: [x, y - 0.015, 0.01], s: [1, 0.8, 0.7] });
    }
    kit.puffy(g, glow, starShape(5, 0.035, 0.45), 0.02, {
      p: [0.01, 0.015, 0.056],
      r: [0, 0, 0.15],
    });
  }
}

/** Builds one nimbrel figure; returns { root, clips }. */
export function buildNimbrel(id, detail = 1) {
  const look = NIMBREL[id];
  const kit = new Kit(detail);
  const root = figureRoot(id);
  const body = kit.group(root, "Body");
  gown(kit, body, look);
  const head = kit.group(body, "Head", { p: [0, 0.6, 0] });
  kit.sphere(head, kit.mat("Skin", SKIN, { rough: 0.7 }), 0.2, {
    w: kit.seg(24, 10),
    h: kit.seg(16, 8),
  });
  face(kit, head, look);
  topper(kit, head, look);
  const w = wings(kit, body, look);
  const parts = {
    body,
    right: arm(kit, body, -1, look.right, look),
    left: arm(kit, body, 1, look.left, look),
  };
  root.updateMatrixWorld(true);
  keepsake(kit, look, parts);
  // Two small sparkles drifting beside the figure.
  const glow = kit.mat("Starlight", STARLIGHT, { rough: 0.4, emissive: STARLIGHT, glow: 0.5 });
  const drift = kit.group(body, "Sparkles");
  kit.puffy(drift, glow, sparkleShape(0.035), 0.024, { p: [0.27, 0.62, 0.02] });
  kit.puffy(drift, glow, sparkleShape(0.025), 0.02, { p: [-0.26, 0.45, 0.05] });
  standOnGround(root);

  const idle = clip("Idle", 3, [
    rotationTrack(w, 3, 24, (u) => [0, Math.sin(u * TAU * 2) * deg(10), 0]),
    rotationTrack(head, 3, 24, (u) => [0, 0, Math.sin(u * TAU) * deg(4)]),
    positionTrack(drift, 3, 24, (u) => [0, Math.sin(u * TAU) * 0.02, 0]),
  ]);
  const dance = clip("Dance", 1.5, [
    positionTrack(body, 1.5, 30, (u) => [0, hop(u, 1) * 0.09, 0]),
    rotationTrack(body, 1.5, 30, (u) => [0, u * TAU, 0]),
    rotationTrack(w, 1.5, 30, (u) => [0, Math.sin(u * TAU * 4) * deg(25) * envelope(u), 0]),
  ]);
  return { root, clips: [idle, dance] };
}
