// Kestu series: small lantern keepers in robes, each with its own hat and
// its own way of carrying a glowing paper lantern.
import { Kit, deg, TAU, starShape, figureRoot, standOnGround } from "./kit.mjs";
import { rotationTrack, positionTrack, hop, envelope, clip } from "./animation.mjs";

const SKIN = "#F6D9BE";
const HAIR = "#3B2F2C";
const GOLD = "#D9A441";
const WOOD = "#6B4A33";

/**
 * Per-figure look. Arms: [forward, twist, outward] swings of each shoulder.
 * Lantern colours: paper and glow.
 */
export const KESTU = {
  kestu1: {
    robe: "#2F3437",
    sash: "#C8553D",
    hat: "straw",
    carry: "pole",
    right: [-0.55, 0, 0.35],
    left: [-0.2, 0, 0.25],
  },
  kestu2: {
    robe: "#7C8D74",
    sash: "#E2B65A",
    hat: "foxhood",
    carry: "front",
    right: [-0.95, 0, -0.2],
    left: [-0.95, 0, -0.2],
  },
  kestu4: {
    robe: "#8A765F",
    sash: "#B8473A",
    hat: "bun",
    carry: "stick",
    right: [-0.75, 0, 0.55],
    left: [0, 0, 0.28],
  },
  kestu5: {
    robe: "#6C7A66",
    sash: "#D98B4A",
    hat: "beanie",
    carry: "side",
    right: [0, 0, 0.22],
    left: [-0.55, 0, 0.75],
  },
  kestu6: {
    robe: "#8B7A61",
    sash: "#9E3B3B",
    hat: "lantern",
    carry: "staff",
    right: [-0.3, 0, 0.55],
    left: [-0.7, 0, 0.1],
    scarf: "#C94F45",
  },
  kestu7: {
    robe: "#5F728A",
    sash: "#E8C872",
    hat: "starhood",
    carry: "lotus",
    right: [-1.1, 0, -0.3],
    left: [-1.1, 0, -0.3],
    scarf: "#F0E3C2",
  },
};

/** Lathe whose surface bulges between `ribs` vertical ribs, like paper on a frame. */
function ribbed(kit, parent, material, profile, ribs, o = {}) {
  const mesh = kit.lathe(parent, material, profile, { radial: kit.seg(32, 12), ...o });
  const position = mesh.geometry.attributes.position;
  for (let i = 0; i < position.count; i++) {
    const x = position.getX(i);
    const z = position.getZ(i);
    const k = 1 + 0.045 * Math.cos(Math.atan2(z, x) * ribs);
    position.setXYZ(i, x * k, position.getY(i), z * k);
  }
  mesh.geometry.computeVertexNormals();
  return mesh;
}

/** Paper lantern hanging from its top at the group origin, pointing down. */
function lantern(
  kit,
  parent,
  name,
  { r = 0.1, paper = "#E0463A", glow = "#FF6A3D", tall = false, ribs = 8 } = {},
) {
  const g = kit.group(parent, name);
  const h = tall ? r * 2.1 : r * 1.5;
  const profile = [];
  const rows = kit.seg(10, 5);
  for (let i = 0; i <= rows; i++) {
    const t = i / rows;
    const radius = tall
      ? r * (0.78 + 0.22 * Math.sin(t * Math.PI))
      : r * Math.sin(t * Math.PI) ** 0.7;
    profile.push([Math.max(radius, r * 0.35), -h * 0.1 - t * h]);
  }
  profile.reverse();
  ribbed(
    kit,
    g,
    kit.mat("LanternPaper", paper, { rough: 0.75, emissive: glow, glow: 0.55 }),
    profile,
    ribs,
  );
  const cap = kit.mat("LanternCap", GOLD, { rough: 0.45, metal: 0.3 });
  kit.cylinder(g, cap, r * 0.42, r * 0.5, r * 0.22, {
    p: [0, -h * 0.1, 0],
    radial: kit.seg(14, 6),
  });
  kit.cylinder(g, cap, r * 0.5, r * 0.42, r * 0.22, {
    p: [0, -h * 1.1, 0],
    radial: kit.seg(14, 6),
  });
  kit.torus(g, cap, r * 0.16, r * 0.05, { p: [0, r * 0.05, 0], radial: kit.seg(10, 6) });
  const tassel = kit.mat("Tassel", "#C23A32", { rough: 0.8 });
  kit.cylinder(g, tassel, r * 0.05, r * 0.05, r * 0.35, {
    p: [0, -h * 1.1 - r * 0.25, 0],
    radial: 6,
  });
  kit.cone(g, tassel, r * 0.13, r * 0.45, {
    p: [0, -h * 1.1 - r * 0.55, 0],
    radial: kit.seg(8, 5),
  });
  return g;
}

function face(kit, head) {
  const ink = kit.mat("Eye", "#231B19", { rough: 0.35 });
  const white = kit.mat("EyeShine", "#FFFFFF", { rough: 0.3, emissive: "#FFFFFF", glow: 0.4 });
  const blush = kit.mat("Blush", "#F49A93", { rough: 0.7 });
  for (const side of [-1, 1]) {
    kit.sphere(head, ink, 0.03, {
      p: [side * 0.072, -0.005, 0.183],
      r: [0, side * 0.35, 0],
      s: [0.85, 1.15, 0.5],
    });
    kit.sphere(head, white, 0.009, { p: [side * 0.072 + 0.008, 0.011, 0.198] });
    kit.sphere(head, blush, 0.03, {
      p: [side * 0.118, -0.048, 0.158],
      r: [0, side * 0.6, 0],
      s: [1.1, 0.55, 0.3],
    });
  }
  kit.torus(head, ink, 0.018, 0.0055, {
    p: [0, -0.055, 0.19],
    r: [0.2, 0, Math.PI],
    arc: Math.PI,
    radial: kit.seg(10, 6),
  });
}

function hair(kit, head, look) {
  const hairMat = kit.mat("Hair", HAIR, { rough: 0.8 });
  const hooded = look.hat === "foxhood" || look.hat === "starhood";
  if (!hooded) {
    kit.sphere(head, hairMat, 0.212, {
      p: [0, 0.012, -0.012],
      thetaLength: 1.45,
      r: [-0.35, 0, 0],
    });
    // Bangs, unless a knitted hat covers the forehead.
    for (const x of look.hat === "beanie" ? [] : [-0.09, 0, 0.09]) {
      kit.sphere(head, hairMat, 0.07, {
        p: [x, 0.12, 0.13],
        s: [1.1, 0.6, 0.7],
        r: [0.5, 0, x * -3],
      });
    }
  }
  const robe = kit.mat("Robe", look.robe, { rough: 0.85 });
  const band = kit.mat("Sash", look.sash, { rough: 0.7 });
  if (look.hat === "straw") {
    const straw = kit.mat("Straw", "#D8B477", { rough: 0.9 });
    kit.cone(head, straw, 0.27, 0.16, {
      p: [0, 0.2, 0],
      radial: kit.seg(28, 10),
      r: [-0.08, 0, 0],
    });
    kit.cylinder(head, band, 0.17, 0.19, 0.035, { p: [0, 0.15, -0.005], r: [-0.08, 0, 0] });
    kit.sphere(head, straw, 0.025, { p: [0, 0.29, -0.007] });
  } else if (hooded) {
    // A hood open at the front: the sphere leaves out a wedge around +z.
    const gap = 2.3;
    const hood = kit.mat("Hood", look.robe, { rough: 0.85, double: true });
    kit.sphere(head, hood, 0.235, {
      p: [0, 0.01, -0.015],
      phiStart: Math.PI / 2 + gap / 2,
      phiLength: TAU - gap,
      thetaLength: 2.5,
    });
    kit.torus(head, kit.mat("HoodTrim", "#F2E7D0", { rough: 0.8 }), 0.185, 0.032, {
      p: [0, 0.01, 0.075],
      s: [0.98, 1.08, 1],
      radial: kit.seg(28, 12),
    });
    if (look.hat === "foxhood") {
      const inner = kit.mat("EarInner", "#F2B8A6", { rough: 0.8 });
      for (const side of [-1, 1]) {
        kit.cone(head, robe, 0.07, 0.14, {
          p: [side * 0.12, 0.23, -0.02],
          r: [0, 0, -side * 0.45],
          radial: kit.seg(12, 6),
        });
        kit.cone(head, inner, 0.042, 0.09, {
          p: [side * 0.118, 0.225, 0.015],
          r: [0.1, 0, -side * 0.45],
          radial: kit.seg(10, 5),
        });
      }
    } else {
      const star = kit.mat("HoodStar", "#FFE08A", { rough: 0.4, emissive: "#FFD15C", glow: 0.5 });
      kit.puffy(head, star, starShape(5, 0.05, 0.45), 0.04, { p: [0, 0.2, 0.12], r: [-0.7, 0, 0] });
      kit.sphere(head, robe, 0.05, { p: [0, 0.05, -0.25], s: [1, 1, 1.4] });
    }
  } else if (look.hat === "bun") {
    kit.sphere(head, hairMat, 0.09, { p: [0, 0.2, -0.07] });
    kit.rod(
      head,
      kit.mat("Pin", GOLD, { rough: 0.4, metal: 0.4 }),
      [-0.15, 0.26, -0.05],
      [0.13, 0.16, -0.08],
      0.01,
    );
    const petal = kit.mat("Flower", "#F3A6B5", { rough: 0.7 });
    for (let i = 0; i < 5; i++) {
      const a = (i / 5) * TAU;
      kit.sphere(head, petal, 0.024, {
        p: [0.15 + Math.cos(a) * 0.025, 0.17 + Math.sin(a) * 0.025, 0.04],
        s: [1, 1, 0.5],
      });
    }
    kit.sphere(head, kit.mat("FlowerHeart", "#FFD66B", { rough: 0.6 }), 0.016, {
      p: [0.15, 0.17, 0.05],
    });
  } else if (look.hat === "beanie") {
    kit.sphere(head, band, 0.218, { thetaLength: 1.3, p: [0, 0.02, -0.01], r: [-0.2, 0, 0] });
    kit.torus(head, kit.mat("Knit", "#EFE4CC", { rough: 0.9 }), 0.2, 0.035, {
      p: [0, 0.075, 0.02],
      r: [Math.PI / 2 - 0.2, 0, 0],
    });
    kit.sphere(head, kit.mat("Knit", "#EFE4CC", { rough: 0.9 }), 0.055, { p: [0, 0.25, -0.04] });
  } else if (look.hat === "lantern") {
    // A cap shaped like the top half of a paper lantern, tassel on top.
    const hat = kit.group(head, "Hat", { p: [0, 0.09, -0.01], r: [-0.15, 0, 0] });
    const profile = [];
    for (let i = 0; i <= 8; i++) {
      const a = (i / 8) * (Math.PI / 2);
      profile.push([Math.max(0.23 * Math.cos(a), 0.03), 0.16 * Math.sin(a)]);
    }
    ribbed(
      kit,
      hat,
      kit.mat("LanternPaper", "#E0463A", { rough: 0.75, emissive: "#FF6A3D", glow: 0.55 }),
      profile,
      10,
    );
    const cap = kit.mat("LanternCap", GOLD, { rough: 0.45, metal: 0.3 });
    kit.torus(hat, cap, 0.232, 0.018, { r: [Math.PI / 2, 0, 0] });
    kit.cylinder(hat, cap, 0.04, 0.05, 0.04, { p: [0, 0.17, 0], radial: kit.seg(12, 6) });
    kit.sphere(hat, kit.mat("Tassel", "#C23A32", { rough: 0.8 }), 0.03, { p: [0, 0.21, 0] });
  }
}

function arm(kit, parent, side, [forward, twist, outward], look) {
  const name = side < 0 ? "ArmRight" : "ArmLeft";
  const g = kit.group(parent, name, {
    p: [side * 0.125, 0.455, 0],
    r: [forward, twist, side * outward],
  });
  const robe = kit.mat("Robe", look.robe, { rough: 0.85 });
  kit.cylinder(g, robe, 0.042, 0.072, 0.2, { p: [0, -0.1, 0], radial: kit.seg(12, 6) });
  kit.sphere(g, robe, 0.043, { p: [0, 0, 0] });
  kit.torus(g, kit.mat("Cuff", "#F2E7D0", { rough: 0.8 }), 0.068, 0.013, {
    p: [0, -0.2, 0],
    r: [Math.PI / 2, 0, 0],
  });
  kit.sphere(g, kit.mat("Skin", SKIN, { rough: 0.7 }), 0.042, { p: [0, -0.225, 0] });
  return g;
}

function body(kit, root, look) {
  const b = kit.group(root, "Body");
  const robe = kit.mat("Robe", look.robe, { rough: 0.85 });
  const trim = kit.mat("Cuff", "#F2E7D0", { rough: 0.8 });
  const sash = kit.mat("Sash", look.sash, { rough: 0.7 });
  kit.lathe(b, robe, [
    [0.0, 0.035],
    [0.245, 0.035],
    [0.255, 0.06],
    [0.225, 0.17],
    [0.185, 0.3],
    [0.15, 0.41],
    [0.1, 0.48],
    [0.0, 0.5],
  ]);
  kit.torus(b, trim, 0.248, 0.02, { p: [0, 0.05, 0], r: [Math.PI / 2, 0, 0] });
  kit.torus(b, sash, 0.183, 0.026, { p: [0, 0.31, 0], r: [Math.PI / 2, 0, 0] });
  // Bow at the front of the sash.
  for (const side of [-1, 1]) {
    kit.sphere(b, sash, 0.04, {
      p: [side * 0.04, 0.315, 0.185],
      s: [1.2, 0.8, 0.5],
      r: [0, 0, side * 0.4],
    });
    kit.capsule(b, sash, 0.014, 0.07, {
      p: [side * 0.025, 0.255, 0.19],
      r: [0.15, 0, side * 0.35],
    });
  }
  kit.torus(b, trim, 0.095, 0.028, { p: [0, 0.49, 0], r: [Math.PI / 2, 0, 0] });
  const shoe = kit.mat("Shoe", "#3A2B24", { rough: 0.7 });
  for (const side of [-1, 1]) {
    kit.sphere(b, shoe, 0.06, { p: [side * 0.085, 0.035, 0.17], s: [1, 0.6, 1.35] });
  }
  if (look.scarf) {
    const scarf = kit.mat("Scarf", look.scarf, { rough: 0.85 });
    kit.torus(b, scarf, 0.11, 0.04, { p: [0, 0.5, 0.005], r: [Math.PI / 2 + 0.1, 0, 0] });
    kit.capsule(b, scarf, 0.035, 0.13, {
      p: [0.08, 0.41, 0.12],
      r: [0.3, 0, 0.25],
      s: [1, 1, 0.55],
    });
  }
  return b;
}

function carry(kit, look, parts) {
  const { right, left, body: b } = parts;
  const pole = kit.mat("Pole", WOOD, { rough: 0.7 });
  const string = kit.mat("String", "#2B2220", { rough: 0.9 });
  const handOf = (arm) => Kit.toRoot(arm, [0, -0.225, 0]);
  if (look.carry === "pole") {
    // Fishing-rod style pole from the right hand, lantern hanging at the tip.
    const hand = handOf(right);
    const tip = [hand[0] + 0.01, hand[1] + 0.24, hand[2] + 0.26];
    const g = kit.attach(right, "Pole", hand);
    kit.rod(
      g,
      pole,
      [0.05, -0.1, -0.03],
      [tip[0] - hand[0], tip[1] - hand[1], tip[2] - hand[2]],
      0.014,
      { r2: 0.011 },
    );
    kit.rod(
      g,
      string,
      [tip[0] - hand[0], tip[1] - hand[1], tip[2] - hand[2]],
      [tip[0] - hand[0], tip[1] - hand[1] - 0.09, tip[2] - hand[2]],
      0.004,
    );
    const hang = kit.group(g, "LanternHang", {
      p: [tip[0] - hand[0], tip[1] - hand[1] - 0.09, tip[2] - hand[2]],
    });
    lantern(kit, hang, "Lantern", { r: 0.085 });
  } else if (look.carry === "front") {
    // Both hands hold the handle of a round lantern in front of the robe.
    const mid = [
      0,
      (handOf(right)[1] + handOf(left)[1]) / 2,
      (handOf(right)[2] + handOf(left)[2]) / 2,
    ];
    const g = kit.attach(b, "Handle", mid);
    kit.torus(g, pole, 0.07, 0.01, {
      p: [0, -0.01, 0],
      r: [0, 0, Math.PI],
      arc: Math.PI,
      radial: kit.seg(14, 6),
    });
    lantern(kit, g, "Lantern", { r: 0.115, ribs: 10 });
  } else if (look.carry === "stick") {
    const hand = handOf(right);
    const g = kit.attach(right, "Stick", hand);
    kit.rod(g, pole, [0, -0.06, 0], [0, 0.24, 0], 0.011);
    // The hook bends outwards, away from the body.
    kit.torus(g, pole, 0.05, 0.008, { p: [-0.05, 0.24, 0], arc: Math.PI, radial: kit.seg(10, 6) });
    const hang = kit.group(g, "LanternHang", { p: [-0.1, 0.22, 0] });
    lantern(kit, hang, "Lantern", { r: 0.075, tall: true });
  } else if (look.carry === "side") {
    const hand = handOf(left);
    const g = kit.attach(left, "Handle", hand);
    kit.rod(g, string, [0, 0, 0], [0, -0.04, 0], 0.004);
    const hang = kit.group(g, "LanternHang", { p: [0, -0.04, 0] });
    lantern(kit, hang, "Lantern", { r: 0.1, tall: true, ribs: 6 });
  } else if (look.carry === "staff") {
    // A tall staff with a lantern hanging from its hooked head.
    const hand = handOf(right);
    const g = kit.attach(right, "Staff", hand);
    kit.rod(g, pole, [0, -hand[1] + 0.01, 0], [0, 0.58, 0], 0.014);
    kit.torus(g, kit.mat("LanternCap", GOLD, { rough: 0.45, metal: 0.3 }), 0.06, 0.012, {
      p: [-0.06, 0.58, 0],
      arc: Math.PI,
      radial: kit.seg(12, 6),
    });
    const hang = kit.group(g, "LanternHang", { p: [-0.12, 0.56, 0] });
    lantern(kit, hang, "Lantern", { r: 0.085 });
    const small = kit.attach(left, "SmallLantern", handOf(left));
    lantern(kit, small, "LanternSmall", { r: 0.06, paper: "#E9A23B", glow: "#FFB347", ribs: 6 });
  } else if (look.carry === "lotus") {
    const mid = [
      0,
      (handOf(right)[1] + handOf(left)[1]) / 2 + 0.03,
      (handOf(right)[2] + handOf(left)[2]) / 2,
    ];
    const g = kit.attach(b, "Lotus", mid);
    const petal = kit.mat("Petal", "#F4A7B9", { rough: 0.6, emissive: "#FF8FA8", glow: 0.35 });
    const inner = kit.mat("PetalInner", "#FCD7DF", { rough: 0.6, emissive: "#FFC2CF", glow: 0.35 });
    for (let i = 0; i < 8; i++) {
      const a = (i / 8) * TAU;
      kit.sphere(g, petal, 0.05, {
        p: [Math.cos(a) * 0.06, 0.03, Math.sin(a) * 0.06],
        r: [0, -a, 0.7],
        s: [0.5, 1.2, 0.9],
        w: 10,
        h: 7,
      });
    }
    for (let i = 0; i < 5; i++) {
      const a = (i / 5) * TAU + 0.3;
      kit.sphere(g, inner, 0.04, {
        p: [Math.cos(a) * 0.03, 0.05, Math.sin(a) * 0.03],
        r: [0, -a, 0.35],
        s: [0.5, 1.2, 0.9],
        w: 10,
        h: 7,
      });
    }
    const flame = kit.mat("Flame", "#FFE9A8", { rough: 0.3, emissive: "#FFD76A", glow: 1 });
    kit.sphere(g, flame, 0.022, { p: [0, 0.1, 0], s: [1, 1.6, 1] });
    kit.cylinder(g, kit.mat("Leaf", "#7FA36B", { rough: 0.7 }), 0.1, 0.08, 0.02, {
      p: [0, -0.005, 0],
      radial: kit.seg(16, 8),
    });
  }
}

/** Builds one kestu figure; returns { root, clips }. */
export function buildKestu(id, detail = 1) {
  const look = KESTU[id];
  const kit = new Kit(detail);
  const root = figureRoot(id);
  const b = body(kit, root, look);
  const head = kit.group(b, "Head", { p: [0, 0.68, 0] });
  kit.sphere(head, kit.mat("Skin", SKIN, { rough: 0.7 }), 0.2, {
    w: kit.seg(24, 10),
    h: kit.seg(16, 8),
  });
  face(kit, head);
  hair(kit, head, look);
  const right = arm(kit, b, -1, look.right, look);
  const left = arm(kit, b, 1, look.left, look);
  root.updateMatrixWorld(true);
  carry(kit, look, { right, left, body: b });
  standOnGround(root);

  const swing =
    root.getObjectByName("LanternHang") ??
    root.getObjectByName("Lotus") ??
    root.getObjectByName("Handle");
  const idleTracks = [
    rotationTrack(b, 4, 32, (u) => [0, 0, Math.sin(u * TAU) * deg(2)]),
    rotationTrack(head, 4, 32, (u) => [
      Math.sin(u * TAU * 2) * deg(1.5),
      0,
      Math.sin(u * TAU + 0.8) * deg(3),
    ]),
  ];
  if (swing)
    idleTracks.push(
      rotationTrack(swing, 4, 32, (u) => [
        Math.sin(u * TAU) * deg(6),
        0,
        Math.sin(u * TAU + 1.2) * deg(5),
      ]),
    );
  const danceTracks = [
    positionTrack(b, 1.8, 36, (u) => [0, hop(u, 3) * 0.05, 0]),
    rotationTrack(b, 1.8, 36, (u) => [0, Math.sin(u * TAU) * deg(20), 0]),
    rotationTrack(head, 1.8, 36, (u) => [0, 0, Math.sin(u * TAU * 1.5) * deg(9) * envelope(u)]),
  ];
  if (swing)
    danceTracks.push(
      rotationTrack(swing, 1.8, 36, (u) => [Math.sin(u * TAU * 2) * deg(14) * envelope(u), 0, 0]),
    );
  return { root, clips: [clip("Idle", 4, idleTracks), clip("Dance", 1.8, danceTracks)] };
}
