// Zibbo troupe: chibi astronauts with a round helmet, a glowing face on the
// visor and one prop or pose each.
import * as THREE from "three";
import { Kit, mix, deg, starShape, heartShape, figureRoot, standOnGround } from "./kit.mjs";
import { rotationTrack, positionTrack, hop, envelope, clip } from "./animation.mjs";

const WHITE = "#F3F0EA";
const GREY = "#C9CDD3";
const VISOR = "#1B2033";
const FACE = "#E9FBFF";

/** Per-figure look: suit colour, arm poses (Euler of each shoulder), prop. */
export const ZIBBO = {
  "zibbo-01": {
    accent: "#F47C32",
    right: [0, 0, 0.5],
    left: [0, 0, 0.45],
    prop: "flag",
    topper: "ball",
  },
  "zibbo-02": {
    accent: "#B9A0D6",
    right: [0, 0, 2.55],
    left: [0.1, 0, 0.4],
    prop: "wave",
    topper: "star",
  },
  "zibbo-03": {
    accent: "#72C7BD",
    right: [-1.05, 0, -0.35],
    left: [-1.05, 0, -0.35],
    prop: "planet",
    topper: "ring",
  },
  "zibbo-04": {
    accent: "#6FADEB",
    right: [0, 0, 0.35],
    left: [0, 0, 0.9],
    prop: "rocket",
    topper: "ball",
  },
  "zibbo-05": {
    accent: "#3C3E42",
    right: [-0.3, 0, 1.35],
    left: [0, 0, 0.42],
    prop: "wand",
    topper: "heart",
  },
  "zibbo-06": {
    accent: "#E7C54F",
    right: [-1.15, 0, -0.45],
    left: [-1.15, 0, -0.45],
    prop: "moon",
    topper: "ball",
  },
};

// The figure's right arm is on -x (it faces +z). Poses give the forward
// swing about x and the outward swing about z, positive away from the body.
function arm(kit, parent, side, [forward, twist, outward], look) {
  const name = side < 0 ? "ArmRight" : "ArmLeft";
  const g = kit.group(parent, name, {
    p: [side * 0.175, 0.345, 0],
    r: [forward, twist, side * outward],
  });
  const suit = kit.mat("Suit", look.accent, { rough: 0.7 });
  kit.capsule(g, suit, 0.056, 0.1, { p: [0, -0.075, 0] });
  kit.torus(g, kit.mat("Trim", look.trim, { rough: 0.55 }), 0.05, 0.016, {
    p: [0, -0.145, 0],
    r: [Math.PI / 2, 0, 0],
  });
  kit.sphere(g, kit.mat("Glove", WHITE, { rough: 0.55 }), 0.062, {
    p: [0, -0.185, 0],
    s: [1, 0.95, 1],
  });
  return g;
}

// A short stalk: a thin part reaching far above the helmet would make the display size the
// figure by its body alone and let the topper leave the window.
const STALK = 0.1;

function topper(kit, head, look) {
  const g = kit.group(head, "Antenna", { p: [0.09, 0.3, 0], r: [0, 0, -0.28] });
  kit.cylinder(g, kit.mat("Metal", GREY, { rough: 0.35, metal: 0.4 }), 0.011, 0.014, STALK, {
    p: [0, STALK / 2, 0],
  });
  const glow = kit.mat("Beacon", look.beacon, { rough: 0.4, emissive: look.beacon, glow: 0.55 });
  const top = STALK + 0.04;
  if (look.topper === "star") {
    kit.puffy(g, glow, starShape(5, 0.06, 0.48), 0.046, { p: [0, top, 0] });
  } else if (look.topper === "heart") {
    kit.puffy(g, glow, heartShape(0.11), 0.048, { p: [0, top, 0] });
  } else if (look.topper === "ring") {
    kit.torus(g, glow, 0.045, 0.013, { p: [0, top, 0], r: [0.3, 0, 0] });
    kit.sphere(g, glow, 0.02, { p: [0, top, 0] });
  } else {
    kit.sphere(g, glow, 0.04, { p: [0, top - 0.01, 0] });
  }
}

function face(kit, head) {
  const glow = kit.mat("Face", FACE, { rough: 0.3, emissive: FACE, glow: 0.7 });
  const blush = kit.mat("Blush", "#FF9DB4", { rough: 0.5, emissive: "#FF7E9E", glow: 0.35 });
  for (const side of [-1, 1]) {
    kit.sphere(head, glow, 0.042, {
      p: [side * 0.085, 0.015, 0.352],
      r: [0, side * 0.25, 0],
      s: [0.78, 1.12, 0.4],
    });
    kit.sphere(head, blush, 0.03, {
      p: [side * 0.15, -0.03, 0.326],
      r: [0, side * 0.45, 0],
      s: [1.1, 0.6, 0.35],
    });
  }
  // Smile: the lower half of a thin ring.
  kit.torus(head, glow, 0.032, 0.008, {
    p: [0, -0.03, 0.362],
    r: [0, 0, Math.PI],
    arc: Math.PI,
    radial: kit.seg(12, 6),
  });
  // Shine on the visor glass.
  const shine = kit.mat("Shine", "#FFFFFF", { rough: 0.2, emissive: "#FFFFFF", glow: 0.5 });
  kit.sphere(head, shine, 0.024, {
    p: [-0.125, 0.085, 0.318],
    r: [0.25, -0.3, 0.6],
    s: [0.55, 1.7, 0.3],
  });
  kit.sphere(head, shine, 0.012, { p: [-0.09, 0.125, 0.33], s: [1, 1, 0.4] });
}

function helmet(kit, body, look) {
  const head = kit.group(body, "Head", { p: [0, 0.65, 0] });
  kit.sphere(head, kit.mat("Helmet", WHITE, { rough: 0.32 }), 0.33, {
    w: kit.seg(24, 10),
    h: kit.seg(16, 8),
  });
  kit.sphere(head, kit.mat("Visor", VISOR, { rough: 0.12, metal: 0.35 }), 1, {
    p: [0, 0, 0.2],
    s: [0.24, 0.19, 0.165],
    // Only the front half shows; the rest lies inside the helmet.
    phiStart: 0,
    phiLength: Math.PI,
    w: kit.seg(14, 8),
    h: kit.seg(14, 7),
  });
  face(kit, head);
  const trim = kit.mat("Trim", look.trim, { rough: 0.55 });
  for (const side of [-1, 1]) {
    kit.cylinder(head, trim, 0.07, 0.07, 0.06, {
      p: [side * 0.315, -0.01, 0],
      r: [0, 0, Math.PI / 2],
      radial: kit.seg(18, 8),
    });
    kit.sphere(
      head,
      kit.mat("Beacon", look.beacon, { rough: 0.4, emissive: look.beacon, glow: 0.55 }),
      0.03,
      {
        p: [side * 0.35, -0.01, 0],
      },
    );
  }
  topper(kit, head, look);
  return head;
}

function torso(kit, body, look) {
  const suit = kit.mat("Suit", look.accent, { rough: 0.7 });
  const trim = kit.mat("Trim", look.trim, { rough: 0.55 });
  const white = kit.mat("Glove", WHITE, { rough: 0.55 });
  kit.lathe(body, suit, [
    [0.0, 0.13],
    [0.15, 0.135],
    [0.195, 0.17],
    [0.21, 0.24],
    [0.2, 0.31],
    [0.165, 0.37],
    [0.11, 0.405],
    [0.0, 0.41],
  ]);
  kit.torus(body, trim, 0.2, 0.022, { p: [0, 0.19, 0], r: [Math.PI / 2, 0, 0] });
  kit.torus(body, kit.mat("Collar", GREY, { rough: 0.4, metal: 0.25 }), 0.16, 0.04, {
    p: [0, 0.39, 0],
    r: [Math.PI / 2, 0, 0],
  });
  // Chest panel with three buttons.
  kit.box(body, white, 0.15, 0.095, 0.05, {
    p: [0, 0.285, 0.178],
    r: [-0.22, 0, 0],
    radius: 0.018,
  });
  const colours = ["#FF6B6B", "#FFD166", "#4ECDC4"];
  colours.forEach((c, i) => {
    kit.sphere(body, kit.mat(`Button${i}`, c, { rough: 0.4, emissive: c, glow: 0.3 }), 0.015, {
      p: [(i - 1) * 0.04, 0.292, 0.205],
      s: [1, 1, 0.6],
    });
  });
  // Backpack with two tanks.
  kit.box(body, kit.mat("Pack", GREY, { rough: 0.5 }), 0.28, 0.25, 0.11, {
    p: [0, 0.285, -0.2],
    radius: 0.04,
  });
  for (const side of [-1, 1]) {
    kit.capsule(body, trim, 0.042, 0.13, { p: [side * 0.072, 0.29, -0.265] });
  }
  // Legs and boots.
  for (const side of [-1, 1]) {
    kit.capsule(body, suit, 0.068, 0.07, { p: [side * 0.088, 0.13, 0] });
    kit.box(body, white, 0.14, 0.085, 0.18, { p: [side * 0.09, 0.0425, 0.018], radius: 0.04 });
    kit.torus(body, trim, 0.066, 0.014, { p: [side * 0.088, 0.095, 0], r: [Math.PI / 2, 0, 0] });
  }
}

function prop(kit, look, arms) {
  // A hand group that undoes the arm's outward swing, so props stand upright.
  const hand = (g, tilt = 0) =>
    kit.group(g, `${g.name}Hand`, { p: [0, -0.19, 0], r: [0, 0, -g.rotation.z + tilt] });
  const red = kit.mat("PropRed", "#E8505B", { rough: 0.5 });
  const cream = kit.mat("PropCream", "#FFF4DA", { rough: 0.55 });
  const gold = kit.mat("PropGold", "#FFD25A", { rough: 0.4, emissive: "#FFC93C", glow: 0.45 });
  if (look.prop === "flag") {
    const h = hand(arms.right);
    kit.cylinder(h, kit.mat("Metal", GREY, { rough: 0.35, metal: 0.4 }), 0.012, 0.012, 0.44, {
      p: [0, 0.08, 0],
    });
    kit.sphere(h, gold, 0.024, { p: [0, 0.31, 0] });
    const flag = new THREE.Shape();
    flag.moveTo(0, 0);
    flag.lineTo(-0.14, -0.06);
    flag.lineTo(0, -0.14);
    flag.closePath();
    kit.extrude(h, kit.mat("Flag", look.accent, { rough: 0.7 }), flag, 0.008, {
      p: [-0.012, 0.29, 0],
      bevel: 0.004,
    });
    kit.puffy(h, cream, starShape(5, 0.024, 0.45), 0.01, { p: [-0.055, 0.225, 0.009] });
  } else if (look.prop === "planet") {
    const planet = kit.group(arms.body, "Planet", { p: [0, 0.3, 0.31] });
    kit.sphere(planet, kit.mat("PlanetSkin", "#F6B26B", { rough: 0.6 }), 0.105);
    kit.torus(planet, kit.mat("PlanetBand", "#F48B6A", { rough: 0.6 }), 0.104, 0.012, {
      r: [Math.PI / 2 - 0.35, 0, 0],
    });
    kit.torus(planet, cream, 0.165, 0.014, { r: [Math.PI / 2 + 0.35, 0.25, 0], s: [1, 1, 0.25] });
  } else if (look.prop === "rocket") {
    const h = hand(arms.left, -0.08);
    const rocket = kit.group(h, "Rocket", { p: [0, 0.12, 0] });
    kit.capsule(rocket, cream, 0.05, 0.12, { p: [0, 0, 0] });
    kit.cone(rocket, red, 0.052, 0.09, { p: [0, 0.13, 0], radial: kit.seg(16, 8) });
    kit.sphere(
      rocket,
      kit.mat("Porthole", "#7FD3FF", { rough: 0.2, emissive: "#7FD3FF", glow: 0.4 }),
      0.022,
      {
        p: [0, 0.03, 0.045],
        s: [1, 1, 0.5],
      },
    );
    for (let i = 0; i < 3; i++) {
      const a = (i / 3) * Math.PI * 2;
      kit.box(rocket, red, 0.012, 0.07, 0.045, {
        p: [Math.sin(a) * 0.06, -0.08, Math.cos(a) * 0.06],
        r: [0, a, 0],
        radius: 0.005,
      });
    }
    kit.cone(rocket, gold, 0.035, 0.07, {
      p: [0, -0.14, 0],
      r: [Math.PI, 0, 0],
      radial: kit.seg(12, 6),
    });
  } else if (look.prop === "wand") {
    const h = hand(arms.right, 0.05);
    kit.cylinder(h, kit.mat("Wand", "#F3E6C8", { rough: 0.5 }), 0.011, 0.011, 0.18, {
      p: [0, 0.05, 0],
    });
    kit.puffy(h, gold, starShape(5, 0.064, 0.47), 0.046, { p: [0, 0.18, 0] });
  } else if (look.prop === "moon") {
    const moon = kit.group(arms.body, "Moon", { p: [0, 0.28, 0.29], r: [0, 0, -0.5] });
    const pale = kit.mat("MoonPillow", "#EAF0FB", { rough: 0.85 });
    kit.torus(moon, pale, 0.12, 0.055, {
      arc: deg(230),
      r: [0, 0, deg(-25)],
      tubular: kit.seg(12, 6),
    });
    kit.sphere(moon, pale, 0.055, { p: [Math.cos(deg(-25)) * 0.12, Math.sin(deg(-25)) * 0.12, 0] });
    kit.sphere(moon, pale, 0.055, { p: [Math.cos(deg(205)) * 0.12, Math.sin(deg(205)) * 0.12, 0] });
    const dot = kit.mat("MoonFace", "#5A6378", { rough: 0.6 });
    kit.sphere(moon, dot, 0.01, { p: [-0.118, -0.01, 0.052], s: [1, 0.6, 0.6] });
    kit.sphere(moon, dot, 0.01, { p: [-0.095, -0.065, 0.052], s: [1, 0.6, 0.6] });
  }
}

/** Builds one zibbo figure; returns { root, clips }. */
export function buildZibbo(id, detail = 1) {
  const base = ZIBBO[id];
  const look = {
    ...base,
    // The charcoal suit takes a light trim; the others a deeper shade of their own colour.
    trim: base.accent === "#3C3E42" ? "#9AA3B5" : mix(base.accent, "#1F2330", 0.28),
    beacon: base.accent === "#3C3E42" ? "#FFD25A" : mix(base.accent, "#FFFFFF", 0.25),
  };
  const kit = new Kit(detail);
  const root = figureRoot(id);
  const body = kit.group(root, "Body");
  torso(kit, body, look);
  const head = helmet(kit, body, look);
  const arms = {
    body,
    right: arm(kit, body, -1, look.right, look),
    left: arm(kit, body, 1, look.left, look),
  };
  prop(kit, look, arms);
  standOnGround(root);

  const idle = clip("Idle", 3, [
    rotationTrack(body, 3, 24, (u) => [0, 0, Math.sin(u * Math.PI * 2) * deg(2.5)]),
    rotationTrack(head, 3, 24, (u) => [
      Math.sin(u * Math.PI * 2) * deg(2),
      0,
      Math.sin(u * Math.PI * 2 + 1) * deg(3),
    ]),
  ]);
  const waveArm =
    look.prop === "wave" || look.prop === "flag" || look.prop === "wand" ? arms.right : arms.left;
  const dance = clip("Dance", 1.6, [
    positionTrack(body, 1.6, 32, (u) => [0, hop(u, 2) * 0.07, 0]),
    rotationTrack(body, 1.6, 32, (u) => [0, Math.sin(u * Math.PI * 2) * deg(18), 0]),
    rotationTrack(waveArm, 1.6, 32, (u) => [
      0,
      0,
      Math.sin(u * Math.PI * 6) * deg(20) * envelope(u),
    ]),
    rotationTrack(head, 1.6, 32, (u) => [0, 0, Math.sin(u * Math.PI * 4) * deg(8)]),
  ]);
  return { root, clips: [idle, dance] };
}
