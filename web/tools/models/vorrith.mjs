// Vorrith: little octopi standing on curled tentacles, each with a small
// keepsake (a hat, goggles, a pearl, a teacup ...).
import * as THREE from "three";
import { Kit, deg, TAU, figureRoot, standOnGround, mix } from "./kit.mjs";
import { rotationTrack, positionTrack, hop, envelope, clip } from "./animation.mjs";

/** extra: the keepsake; wave: the tentacle (0..7, 0 = front right) held up. */
export const VORRITH = {
  "vorrith-01": { accent: "#233F3C", extra: "tophat", wave: 1, spots: true },
  "vorrith-02": { accent: "#1F5A59", extra: "pearl", wave: 1, spots: false },
  "vorrith-03": { accent: "#315F52", extra: "sailor", wave: 5, spots: true },
  "vorrith-04": { accent: "#286B74", extra: "goggles", wave: 1, spots: false },
  "vorrith-05": { accent: "#263D4B", extra: "coral", wave: 5, spots: true },
  "vorrith-06": { accent: "#3B5954", extra: "flower", wave: 1, spots: false },
  "vorrith-07": { accent: "#20364F", extra: "teacup", wave: 1, spots: true },
};

/** A lighter, friendlier skin of the same hue as the deep accent colour. */
function skinOf(accent) {
  const c = new THREE.Color(accent);
  const hsl = {};
  c.getHSL(hsl, THREE.SRGBColorSpace);
  c.setHSL(hsl.h, Math.min(0.42, hsl.s * 1.2), 0.47, THREE.SRGBColorSpace);
  return `#${c.getHexString(THREE.SRGBColorSpace)}`;
}

const HEAD_Y = 0.46;
// The curls reach less far sideways than forwards and back, so that a vorrith is no wider than
// a showcase slot leaves room for.
const SIDE_REACH = 0.66;

function tentacle(kit, parent, material, angle, raised) {
  // Path in (outward distance, height); the tip curls up and sideways.
  const path = raised
    ? [
        [0.1, 0.3],
        [0.24, 0.3],
        [0.35, 0.4],
        [0.4, 0.53],
        [0.36, 0.62],
        [0.3, 0.6],
      ]
    : [
        [0.1, 0.3],
        [0.2, 0.16],
        [0.29, 0.06],
        [0.38, 0.045],
        [0.45, 0.085],
        [0.43, 0.14],
        [0.38, 0.13],
      ];
  const points = path.map(([rho, y], i) => {
    const a = angle + (i / (path.length - 1)) * 0.35;
    return [Math.sin(a) * rho * SIDE_REACH, y, Math.cos(a) * rho];
  });
  return kit.tube(parent, material, points, (t) => 0.072 * (1 - t) ** 0.8 + 0.012, {
    tubular: kit.seg(raised ? 16 : 18, 8),
    radial: kit.seg(8, 5),
  });
}

function eyes(kit, head) {
  const ink = kit.mat("Eye", "#141A1F", { rough: 0.15 });
  const white = kit.mat("EyeShine", "#FFFFFF", { rough: 0.3, emissive: "#FFFFFF", glow: 0.5 });
  const blush = kit.mat("Blush", "#FF9EAA", { rough: 0.7 });
  for (const side of [-1, 1]) {
    kit.sphere(head, ink, 0.058, {
      p: [side * 0.1, -0.03, 0.245],
      r: [0, side * 0.38, 0],
      s: [0.85, 1.05, 0.55],
    });
    kit.sphere(head, white, 0.017, { p: [side * 0.1 + 0.016, -0.005, 0.275] });
    kit.sphere(head, white, 0.008, { p: [side * 0.1 - 0.014, -0.05, 0.272] });
    kit.sphere(head, blush, 0.036, {
      p: [side * 0.19, -0.095, 0.2],
      r: [0, side * 0.7, 0],
      s: [1.1, 0.55, 0.3],
    });
  }
  // A small round "o" mouth.
  kit.torus(head, kit.mat("Mouth", "#5A2630", { rough: 0.6 }), 0.02, 0.008, {
    p: [0, -0.11, 0.255],
    r: [-0.4, 0, 0],
    radial: kit.seg(12, 6),
  });
}

function extra(kit, head, waveTip, look) {
  const dark = kit.mat("HatDark", "#2B2630", { rough: 0.7 });
  const cream = kit.mat("Cream", "#F4EEDF", { rough: 0.7 });
  if (look.extra === "tophat") {
    const hat = kit.group(head, "Hat", { p: [0.06, 0.3, -0.02], r: [0, 0, -0.22] });
    kit.cylinder(hat, dark, 0.15, 0.15, 0.015, { radial: kit.seg(24, 10) });
    kit.cylinder(hat, dark, 0.09, 0.1, 0.16, { p: [0, 0.08, 0] });
    kit.cylinder(hat, kit.mat("HatBand", "#C9495A", { rough: 0.6 }), 0.102, 0.102, 0.035, {
      p: [0, 0.03, 0],
    });
  } else if (look.extra === "sailor") {
    const hat = kit.group(head, "Hat", { p: [-0.03, 0.3, 0], r: [-0.1, 0, 0.18] });
    kit.cylinder(hat, cream, 0.13, 0.15, 0.08, { p: [0, 0.02, 0] });
    kit.torus(hat, cream, 0.15, 0.03, { p: [0, -0.02, 0], r: [Math.PI / 2, 0, 0] });
    kit.cylinder(hat, kit.mat("HatBand", "#3E6FB0", { rough: 0.6 }), 0.152, 0.152, 0.03, {
      p: [0, 0.03, 0],
    });
  } else if (look.extra === "goggles") {
    const strap = kit.mat("Strap", "#8A5E3B", { rough: 0.7 });
    const brass = kit.mat("Brass", "#D6A84A", { rough: 0.35, metal: 0.5 });
    const lens = kit.mat("Lens", "#9FE3F0", { rough: 0.1, emissive: "#7FD7EA", glow: 0.3 });
    kit.torus(head, strap, 0.282, 0.018, {
      p: [0, 0.15, -0.01],
      r: [Math.PI / 2 + 0.3, 0, 0],
      s: [1, 0.95, 1],
    });
    for (const side of [-1, 1]) {
      kit.torus(head, brass, 0.06, 0.018, {
        p: [side * 0.08, 0.19, 0.22],
        r: [-0.6, side * 0.25, 0],
      });
      kit.sphere(head, lens, 0.058, {
        p: [side * 0.08, 0.19, 0.215],
        r: [-0.6, side * 0.25, 0],
        s: [1, 1, 0.35],
      });
    }
  } else if (look.extra === "coral") {
    const coral = kit.mat("Coral", "#F28B82", { rough: 0.6 });
    for (let i = 0; i < 5; i++) {
      const a = (i / 5) * TAU;
      const base = [Math.sin(a) * 0.12, 0.27, Math.cos(a) * 0.12];
      const tip = [base[0] * 1.25, 0.38 + (i % 2) * 0.03, base[2] * 1.25];
      const twig = [base[0] * 1.1 + Math.cos(a) * 0.05, 0.35, base[2] * 1.1 - Math.sin(a) * 0.05];
      const fork = [base[0] * 1.12, 0.32, base[2] * 1.12];
      kit.rod(head, coral, base, tip, 0.02, { r2: 0.016 });
      kit.rod(head, coral, fork, twig, 0.014);
      kit.sphere(head, coral, 0.024, { p: tip });
      kit.sphere(head, coral, 0.018, { p: twig });
    }
    kit.torus(head, coral, 0.13, 0.022, { p: [0, 0.27, 0], r: [Math.PI / 2, 0, 0] });
  } else if (look.extra === "flower") {
    const petal = kit.mat("Petal", "#FFD3E0", { rough: 0.6 });
    const flower = kit.group(head, "Flower", { p: [-0.14, 0.24, 0.1], r: [0.5, 0, 0.5] });
    for (let i = 0; i < 6; i++) {
      const a = (i / 6) * TAU;
      kit.sphere(flower, petal, 0.045, {
        p: [Math.cos(a) * 0.05, 0, Math.sin(a) * 0.05],
        s: [1, 0.35, 0.7],
        r: [0, -a, 0],
      });
    }
    kit.sphere(flower, kit.mat("FlowerHeart", "#FFC857", { rough: 0.6 }), 0.03, {
      p: [0, 0.01, 0],
    });
  }
  if (look.extra === "pearl" && waveTip) {
    kit.sphere(
      waveTip,
      kit.mat("Pearl", "#F7F3FF", { rough: 0.15, metal: 0.2, emissive: "#E9E2FF", glow: 0.25 }),
      0.06,
      {
        p: [0, 0.06, 0],
      },
    );
  } else if (look.extra === "teacup" && waveTip) {
    const cup = kit.group(waveTip, "Cup", { p: [0, 0.03, 0] });
    kit.lathe(
      cup,
      cream,
      [
        [0.0, 0.0],
        [0.035, 0.0],
        [0.055, 0.04],
        [0.06, 0.075],
        [0.052, 0.075],
        [0.0, 0.06],
      ],
      { radial: kit.seg(18, 8) },
    );
    kit.torus(cup, cream, 0.022, 0.007, { p: [0.06, 0.04, 0], radial: kit.seg(10, 6) });
    kit.cylinder(cup, kit.mat("Tea", "#B5733C", { rough: 0.3 }), 0.05, 0.05, 0.005, {
      p: [0, 0.064, 0],
    });
    kit.cylinder(cup, cream, 0.075, 0.06, 0.012, { p: [0, -0.006, 0] });
  }
  if (look.extra === "teacup") {
    // Round spectacles.
    const rim = kit.mat("Brass", "#D6A84A", { rough: 0.35, metal: 0.5 });
    for (const side of [-1, 1]) {
      kit.torus(head, rim, 0.065, 0.009, {
        p: [side * 0.1, -0.03, 0.262],
        r: [0, side * 0.38, 0],
        radial: kit.seg(18, 8),
      });
    }
    kit.torus(head, rim, 0.025, 0.007, {
      p: [0, -0.02, 0.285],
      arc: Math.PI,
      radial: kit.seg(8, 4),
    });
  }
}

/** Builds one vorrith figure; returns { root, clips }. */
export function buildVorrith(id, detail = 1) {
  const look = VORRITH[id];
  const kit = new Kit(detail);
  const root = figureRoot(id);
  const body = kit.group(root, "Body");
  const skin = kit.mat("Skin", skinOf(look.accent), { rough: 0.55 });
  const spot = kit.mat("Spot", mix(skinOf(look.accent), "#FFFFFF", 0.4), { rough: 0.6 });
  const sucker = kit.mat("Sucker", mix(skinOf(look.accent), "#FFF2E6", 0.6), { rough: 0.6 });

  const head = kit.group(body, "Head", { p: [0, HEAD_Y, 0] });
  kit.sphere(head, skin, 0.3, { s: [1, 1.08, 0.95], w: kit.seg(26, 10), h: kit.seg(18, 8) });
  eyes(kit, head);
  if (look.spots) {
    const spots = [
      [0.15, 0.24, 0.08, 0.042],
      [-0.14, 0.25, 0.05, 0.034],
      [0.03, 0.3, -0.02, 0.03],
      [-0.24, 0.12, 0.02, 0.036],
      [0.25, 0.1, -0.02, 0.03],
      [0.08, 0.18, -0.22, 0.04],
    ];
    for (const [x, y, z, r] of spots) {
      const n = new THREE.Vector3(x / 0.3, y / 0.324, z / 0.285).normalize();
      kit.sphere(head, spot, r, {
        p: [n.x * 0.3, n.y * 0.324, n.z * 0.285],
        up: n.toArray(),
        s: [1, 0.25, 1],
      });
    }
  }

  let waveTip = null;
  for (let i = 0; i < 8; i++) {
    const angle = ((i + 0.5) / 8) * TAU;
    const raised = i === look.wave;
    if (raised) {
      const arm = kit.group(body, "Wave");
      tentacle(kit, arm, skin, angle, true);
      const a = angle + 0.35;
      waveTip = kit.group(arm, "WaveTip", {
        p: [Math.sin(a) * 0.3 * SIDE_REACH, 0.64, Math.cos(a) * 0.3],
      });
    } else {
      tentacle(kit, body, skin, angle, false);
      // Two suckers along the top of each front-facing curl.
      if (Math.cos(angle) > 0.2) {
        for (const [rho, y, da] of [
          [0.38, 0.095, 0.28],
          [0.43, 0.125, 0.31],
        ]) {
          const a = angle + da;
          kit.sphere(body, sucker, 0.014, {
            p: [Math.sin(a) * rho * SIDE_REACH, y, Math.cos(a) * rho],
            s: [1, 0.5, 1],
          });
        }
      }
    }
  }
  extra(kit, head, waveTip, look);
  standOnGround(root);

  const wave = root.getObjectByName("Wave");
  const idle = clip("Idle", 3.2, [
    positionTrack(head, 3.2, 32, (u) => [0, Math.sin(u * TAU) * 0.012, 0]),
    rotationTrack(head, 3.2, 32, (u) => [0, 0, Math.sin(u * TAU + 0.6) * deg(3)]),
    rotationTrack(wave, 3.2, 32, (u) => [
      Math.sin(u * TAU) * deg(4),
      Math.sin(u * TAU) * deg(6),
      0,
    ]),
  ]);
  const dance = clip("Dance", 1.6, [
    positionTrack(body, 1.6, 32, (u) => [0, hop(u, 2) * 0.06, 0]),
    rotationTrack(body, 1.6, 32, (u) => [0, u * TAU, 0]),
    rotationTrack(wave, 1.6, 32, (u) => [0, Math.sin(u * TAU * 3) * deg(25) * envelope(u), 0]),
  ]);
  return { root, clips: [idle, dance] };
}
