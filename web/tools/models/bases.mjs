// Display stands for the downloadable model bases. Each stands on y = 0 and
// keeps every detail at or below its flat top, where a figure's feet rest.
import * as THREE from "three";
import { Kit, mix, TAU, starShape, figureRoot, standOnGround } from "./kit.mjs";

export const BASES = {
  "kestu3-base": { swatch: "#D9CBB8", style: "tiers" },
  "kestu-base-01": { swatch: "#9AA77E", style: "moss" },
  "kestu-base-02": { swatch: "#D4A94D", style: "hexagon" },
  "kestu-base-03": { swatch: "#9EB6C4", style: "pebble" },
  "kestu-base-04": { swatch: "#6F8D64", style: "lilypad" },
  "kestu-base-05": { swatch: "#6E6D68", style: "steps" },
  "kestu-base-06": { swatch: "#D88A82", style: "drum" },
  "zibbo-base-01": { swatch: "#E9A166", style: "crater" },
  "zibbo-base-02": { swatch: "#C8B8DF", style: "launchpad" },
  "zibbo-base-03": { swatch: "#8CB7AC", style: "planet" },
  "zibbo-base-04": { swatch: "#AFC7D8", style: "cloud" },
  "zibbo-base-05": { swatch: "#C6B8DE", style: "star" },
  "zibbo-base-06": { swatch: "#9AB0C8", style: "tech" },
};

/** Small deterministic noise so rocks are irregular but identical per build. */
function wobble(seed) {
  return (a) =>
    Math.sin(a * 3 + seed) * 0.5 +
    Math.sin(a * 5 + seed * 2.3) * 0.3 +
    Math.sin(a * 9 + seed * 0.7) * 0.2;
}

/** Disc top (y = 0 at the rim) whose height follows height(x, z) <= 0. */
function shapedTop(kit, parent, material, radius, height, y, o = {}) {
  const rings = o.rings ?? kit.seg(18, 8);
  const sectors = o.sectors ?? kit.seg(48, 16);
  const positions = [0, y + height(0, 0), 0];
  for (let i = 1; i <= rings; i++) {
    const r = (i / rings) * radius;
    for (let j = 0; j < sectors; j++) {
      const a = (j / sectors) * TAU;
      const x = Math.cos(a) * r;
      const z = Math.sin(a) * r;
      positions.push(x, y + (i === rings ? 0 : height(x, z)), z);
    }
  }
  const indices = [];
  const at = (i, j) => 1 + (i - 1) * sectors + (j % sectors);
  for (let j = 0; j < sectors; j++) indices.push(0, at(1, j + 1), at(1, j));
  for (let i = 1; i < rings; i++) {
    for (let j = 0; j < sectors; j++) {
      indices.push(
        at(i, j),
        at(i, j + 1),
        at(i + 1, j + 1),
        at(i, j),
        at(i + 1, j + 1),
        at(i + 1, j),
      );
    }
  }
  const geometry = new THREE.BufferGeometry();
  geometry.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
  geometry.setIndex(indices);
  geometry.computeVertexNormals();
  return kit.place(parent, geometry, material);
}

const STYLES = {
  tiers(kit, root, c) {
    const wood = kit.mat("Wood", mix(c, "#6B4A33", 0.55), { rough: 0.7 });
    const top = kit.mat("Top", c, { rough: 0.6 });
    const gold = kit.mat("Gold", "#D9A441", { rough: 0.4, metal: 0.4 });
    kit.cylinder(root, wood, 0.5, 0.52, 0.07, { p: [0, 0.035, 0], radial: kit.seg(48, 16) });
    kit.torus(root, gold, 0.5, 0.012, {
      p: [0, 0.07, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(48, 16),
    });
    kit.cylinder(root, top, 0.44, 0.46, 0.07, { p: [0, 0.105, 0], radial: kit.seg(48, 16) });
    kit.torus(root, gold, 0.442, 0.01, {
      p: [0, 0.128, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(48, 16),
    });
  },
  moss(kit, root, c) {
    const stone = kit.mat("Stone", "#A8A294", { rough: 0.9 });
    const moss = kit.mat("Moss", c, { rough: 0.95 });
    kit.lathe(
      root,
      stone,
      [
        [0, 0],
        [0.44, 0],
        [0.5, 0.03],
        [0.51, 0.07],
        [0.48, 0.1],
        [0, 0.1],
      ],
      { radial: kit.seg(40, 14) },
    );
    kit.lathe(
      root,
      moss,
      [
        [0, 0.1],
        [0.47, 0.1],
        [0.5, 0.115],
        [0.47, 0.14],
        [0, 0.14],
      ],
      { radial: kit.seg(40, 14) },
    );
    const grass = kit.mat("Grass", mix(c, "#4E6B3A", 0.4), { rough: 0.9 });
    for (let i = 0; i < 14; i++) {
      const a = (i / 14) * TAU + (i % 3) * 0.13;
      kit.cone(root, grass, 0.025, 0.07 + (i % 3) * 0.015, {
        p: [Math.cos(a) * 0.5, 0.075, Math.sin(a) * 0.5],
        r: [Math.sin(a) * 0.4, 0, -Math.cos(a) * 0.4],
        radial: 5,
      });
    }
    const flower = kit.mat("Flower", "#F4E3A1", { rough: 0.7 });
    for (const a of [0.6, 2.4, 4.4]) {
      kit.sphere(root, flower, 0.018, { p: [Math.cos(a) * 0.505, 0.09, Math.sin(a) * 0.505] });
    }
  },
  hexagon(kit, root, c) {
    const body = kit.mat("Body", c, { rough: 0.55 });
    const dark = kit.mat("Rim", mix(c, "#7A2E22", 0.45), { rough: 0.6 });
    const pale = kit.mat("Plate", mix(c, "#FFF6E0", 0.55), { rough: 0.5 });
    kit.cylinder(root, dark, 0.52, 0.54, 0.04, { p: [0, 0.02, 0], radial: 6 });
    kit.cylinder(root, body, 0.47, 0.49, 0.08, { p: [0, 0.08, 0], radial: 6 });
    kit.cylinder(root, pale, 0.45, 0.47, 0.02, { p: [0, 0.13, 0], radial: 6 });
    // Round studs on each face of the hexagon.
    const gold = kit.mat("Gold", "#F1CE6E", { rough: 0.35, metal: 0.45 });
    for (let i = 0; i < 6; i++) {
      const a = (i / 6) * TAU + Math.PI / 6;
      kit.sphere(root, gold, 0.022, {
        p: [Math.sin(a) * 0.425, 0.08, Math.cos(a) * 0.425],
        s: [1, 1, 1],
      });
    }
  },
  pebble(kit, root, c) {
    const stone = kit.mat("Stone", c, { rough: 0.8 });
    const w = wobble(1.3);
    const profile = [];
    for (let i = 0; i <= 8; i++) {
      const t = i / 8;
      profile.push([0.5 * Math.sin((t * Math.PI) / 2) ** 0.5, 0.13 * t]);
    }
    profile.push([0, 0.13]);
    const mesh = kit.lathe(root, stone, profile, { radial: kit.seg(40, 14) });
    const position = mesh.geometry.attributes.position;
    for (let i = 0; i < position.count; i++) {
      const x = position.getX(i);
      const z = position.getZ(i);
      const k = 1 + 0.05 * w(Math.atan2(z, x));
      position.setXYZ(i, x * k * 1.12, position.getY(i), z * k * 0.9);
    }
    mesh.geometry.computeVertexNormals();
    const small = kit.mat("Pebble", mix(c, "#FFFFFF", 0.35), { rough: 0.8 });
    const dark = kit.mat("PebbleDark", mix(c, "#4B5A66", 0.4), { rough: 0.8 });
    kit.sphere(root, small, 0.06, { p: [0.56, 0.025, 0.16], s: [1.2, 0.5, 1] });
    kit.sphere(root, dark, 0.045, { p: [0.5, 0.02, 0.3], s: [1.2, 0.5, 1] });
    kit.sphere(root, small, 0.05, { p: [-0.58, 0.02, -0.1], s: [1.2, 0.5, 1] });
  },
  lilypad(kit, root, c) {
    const water = kit.mat("Water", "#A9D3D6", { rough: 0.25 });
    kit.cylinder(root, water, 0.52, 0.54, 0.05, { p: [0, 0.025, 0], radial: kit.seg(48, 16) });
    const pad = new THREE.Shape();
    pad.moveTo(0, 0);
    pad.absarc(0, 0, 0.47, 0.2, TAU - 0.2, false);
    pad.lineTo(0, 0);
    const leaf = kit.mat("Pad", c, { rough: 0.6 });
    kit.extrude(root, leaf, pad, 0.03, {
      p: [0, 0.085, 0],
      r: [-Math.PI / 2, 0, 0.9],
      bevel: 0.015,
      curveSegments: kit.seg(12, 6),
    });
    // Veins painted flush on the pad's top face.
    const vein = kit.mat("Vein", mix(c, "#E8F0C8", 0.45), { rough: 0.6 });
    for (let i = 0; i < 7; i++) {
      const a = -0.9 + 0.55 + (i / 6) * (TAU - 1.1);
      kit.box(root, vein, 0.36, 0.002, 0.012, {
        p: [Math.cos(a) * 0.2, 0.1145, -Math.sin(a) * 0.2],
        r: [0, a, 0],
        radius: 0.0009,
        steps: 1,
      });
    }
    const bud = kit.mat("Bud", "#F4B6C2", { rough: 0.6 });
    kit.sphere(root, bud, 0.045, { p: [-0.5, 0.05, 0.22], s: [1, 1.3, 1] });
    kit.sphere(root, kit.mat("SmallPad", mix(c, "#FFFFFF", 0.15), { rough: 0.6 }), 0.09, {
      p: [0.45, 0.05, 0.3],
      s: [1, 0.12, 1],
    });
  },
  steps(kit, root, c) {
    const stone = kit.mat("Stone", c, { rough: 0.85 });
    const pale = kit.mat("StonePale", mix(c, "#FFFFFF", 0.25), { rough: 0.85 });
    kit.box(root, stone, 0.96, 0.05, 0.96, { p: [0, 0.025, 0], radius: 0.012 });
    kit.box(root, pale, 0.86, 0.05, 0.86, { p: [0, 0.075, 0], radius: 0.012 });
    kit.box(root, stone, 0.76, 0.05, 0.76, { p: [0, 0.125, 0], radius: 0.012 });
    const moss = kit.mat("Moss", "#8EA36E", { rough: 0.95 });
    kit.sphere(root, moss, 0.05, { p: [0.42, 0.05, 0.42], s: [1.3, 0.6, 1] });
    kit.sphere(root, moss, 0.04, { p: [-0.44, 0.04, 0.3], s: [1.3, 0.6, 1] });
  },
  drum(kit, root, c) {
    const shell = kit.mat("Shell", c, { rough: 0.55 });
    const head = kit.mat("Skin", "#F3E5CC", { rough: 0.7 });
    const dark = kit.mat("Band", mix(c, "#5A1F1B", 0.5), { rough: 0.6 });
    const gold = kit.mat("Gold", "#E8C15A", { rough: 0.35, metal: 0.45 });
    kit.lathe(
      root,
      shell,
      [
        [0, 0],
        [0.44, 0],
        [0.5, 0.07],
        [0.44, 0.135],
        [0, 0.135],
      ],
      { radial: kit.seg(40, 14) },
    );
    kit.cylinder(root, head, 0.455, 0.455, 0.012, { p: [0, 0.134, 0], radial: kit.seg(40, 14) });
    kit.torus(root, dark, 0.45, 0.014, {
      p: [0, 0.125, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(40, 14),
    });
    kit.torus(root, dark, 0.45, 0.014, {
      p: [0, 0.015, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(40, 14),
    });
    for (let i = 0; i < 16; i++) {
      const a = (i / 16) * TAU;
      kit.sphere(root, gold, 0.014, {
        p: [Math.cos(a) * 0.465, 0.105, Math.sin(a) * 0.465],
        w: 6,
        h: 4,
      });
      kit.sphere(root, gold, 0.014, {
        p: [Math.cos(a) * 0.465, 0.035, Math.sin(a) * 0.465],
        w: 6,
        h: 4,
      });
    }
  },
  crater(kit, root, c) {
    const rock = kit.mat("Rock", c, { rough: 0.9 });
    const w = wobble(2.1);
    const profile = [
      [0, 0],
      [0.46, 0],
      [0.5, 0.04],
      [0.5, 0.09],
      [0.47, 0.12],
    ];
    const side = kit.lathe(root, rock, profile, { radial: kit.seg(48, 16) });
    const position = side.geometry.attributes.position;
    for (let i = 0; i < position.count; i++) {
      const x = position.getX(i);
      const z = position.getZ(i);
      const k = 1 + 0.035 * w(Math.atan2(z, x)) * Math.min(1, position.getY(i) / 0.06);
      position.setXYZ(i, x * k, position.getY(i), z * k);
    }
    side.geometry.computeVertexNormals();
    const craters = [
      [0.22, 0.12, 0.11],
      [-0.2, -0.16, 0.09],
      [-0.15, 0.24, 0.06],
      [0.16, -0.26, 0.05],
    ];
    // Dents that dip below the flat top, so the highest point stays the rim.
    const height = (x, z) => {
      let h = 0;
      for (const [cx, cz, r] of craters) {
        const d = Math.hypot(x - cx, z - cz) / r;
        if (d < 1) h -= 0.045 * (1 - d * d) ** 1.5;
      }
      return h;
    };
    const top = kit.mat("RockTop", mix(c, "#FFE3C8", 0.25), { rough: 0.9 });
    shapedTop(kit, root, top, 0.47, height, 0.12, {
      rings: kit.seg(24, 10),
      sectors: kit.seg(48, 16),
    });
    const pebble = kit.mat("RockDark", mix(c, "#6B3A22", 0.4), { rough: 0.9 });
    kit.sphere(root, pebble, 0.05, { p: [0.52, 0.02, -0.2], s: [1.2, 0.6, 1] });
    kit.sphere(root, pebble, 0.035, { p: [-0.5, 0.015, 0.28], s: [1.2, 0.6, 1] });
  },
  launchpad(kit, root, c) {
    const body = kit.mat("Body", c, { rough: 0.5 });
    const white = kit.mat("Deck", "#F4F1F8", { rough: 0.45 });
    const stripe = kit.mat("Stripe", mix(c, "#4B3A78", 0.45), { rough: 0.5 });
    kit.cylinder(root, body, 0.48, 0.52, 0.1, { p: [0, 0.05, 0], radial: kit.seg(48, 16) });
    kit.cylinder(root, white, 0.46, 0.48, 0.03, { p: [0, 0.115, 0], radial: kit.seg(48, 16) });
    kit.torus(root, stripe, 0.5, 0.012, {
      p: [0, 0.03, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(48, 16),
    });
    // Landing ring painted on the deck (flush with it).
    const ring = new THREE.Shape();
    ring.absarc(0, 0, 0.3, 0, TAU, false);
    const hole = new THREE.Path();
    hole.absarc(0, 0, 0.26, 0, TAU, true);
    ring.holes.push(hole);
    const ringGeometry = new THREE.ShapeGeometry(ring, kit.seg(24, 12));
    ringGeometry.rotateX(-Math.PI / 2);
    kit.place(root, ringGeometry, stripe, { p: [0, 0.1302, 0] });
    const lights = ["#FFD66B", "#7FE0FF", "#FF9EC4"];
    for (let i = 0; i < 12; i++) {
      const a = (i / 12) * TAU;
      const colour = lights[i % 3];
      kit.sphere(
        root,
        kit.mat(`Light${i % 3}`, colour, { rough: 0.3, emissive: colour, glow: 0.7 }),
        0.02,
        {
          p: [Math.cos(a) * 0.5, 0.065, Math.sin(a) * 0.5],
          w: 8,
          h: 5,
        },
      );
    }
  },
  planet(kit, root, c) {
    const skin = kit.mat("Planet", c, { rough: 0.6 });
    const band = kit.mat("Band", mix(c, "#FFFFFF", 0.4), { rough: 0.6 });
    const ring = kit.mat("Ring", "#F6E7B8", { rough: 0.5 });
    // A sphere slice: flat top, rounded belly.
    const profile = [];
    const R = 0.5;
    for (let i = 0; i <= 10; i++) {
      const a = -0.22 + (i / 10) * 0.5;
      profile.push([Math.cos(a) * R, Math.sin(a) * R]);
    }
    profile.unshift([0, profile[0][1]]);
    profile.push([0, profile[profile.length - 1][1]]);
    const mesh = kit.lathe(root, skin, profile, { radial: kit.seg(48, 16) });
    mesh.geometry.translate(0, -profile[0][1], 0);
    const topY = profile[profile.length - 1][1] - profile[0][1];
    kit.torus(root, band, R, 0.014, {
      p: [0, -profile[0][1], 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(48, 16),
    });
    kit.torus(root, ring, 0.6, 0.03, {
      p: [0, topY * 0.42, 0],
      r: [Math.PI / 2 + 0.1, 0, 0],
      s: [1, 1, 0.3],
      radial: kit.seg(56, 18),
    });
    kit.torus(root, band, 0.68, 0.015, {
      p: [0, topY * 0.42, 0],
      r: [Math.PI / 2 + 0.1, 0, 0],
      s: [1, 1, 0.3],
      radial: kit.seg(56, 18),
    });
  },
  cloud(kit, root, c) {
    const cloud = kit.mat("Cloud", c, { rough: 0.8 });
    const pale = kit.mat("CloudTop", mix(c, "#FFFFFF", 0.55), { rough: 0.8 });
    kit.cylinder(root, cloud, 0.36, 0.34, 0.1, { p: [0, 0.06, 0], radial: kit.seg(40, 14) });
    kit.cylinder(root, pale, 0.36, 0.36, 0.02, { p: [0, 0.12, 0], radial: kit.seg(40, 14) });
    kit.torus(root, pale, 0.36, 0.02, {
      p: [0, 0.11, 0],
      r: [Math.PI / 2, 0, 0],
      radial: kit.seg(40, 14),
    });
    // Puffs around the rim; their tops stay below the deck.
    for (let i = 0; i < 12; i++) {
      const a = (i / 12) * TAU;
      const r = 0.1 + (i % 2) * 0.025;
      kit.sphere(root, i % 2 ? pale : cloud, r, {
        p: [Math.cos(a) * 0.38, 0.12 - r * 0.6 - 0.004, Math.sin(a) * 0.38],
        s: [1, 0.6, 1],
      });
    }
  },
  star(kit, root, c) {
    const body = kit.mat("Star", c, { rough: 0.5 });
    const glow = kit.mat("StarGlow", "#FFF1B8", { rough: 0.4, emissive: "#FFE07A", glow: 0.5 });
    kit.extrude(root, body, starShape(5, 0.55, 0.58), 0.08, {
      p: [0, 0.065, 0],
      r: [-Math.PI / 2, 0, 0],
      bevel: 0.025,
      bevelSegments: kit.seg(3, 2),
    });
    for (let i = 0; i < 5; i++) {
      const a = Math.PI / 2 + (i * TAU) / 5;
      // Domes that just reach the flat top.
      kit.sphere(root, glow, 0.03, {
        p: [Math.cos(a) * 0.36, 0.13 - 0.015, -Math.sin(a) * 0.36],
        s: [1, 0.5, 1],
        w: 10,
        h: 6,
      });
    }
  },
  tech(kit, root, c) {
    const body = kit.mat("Body", c, { rough: 0.45, metal: 0.2 });
    const plate = kit.mat("Plate", mix(c, "#FFFFFF", 0.5), { rough: 0.4 });
    const seam = kit.mat("Seam", mix(c, "#1E2A3A", 0.55), { rough: 0.5 });
    kit.cylinder(root, seam, 0.5, 0.52, 0.03, { p: [0, 0.015, 0], radial: 8 });
    kit.cylinder(root, body, 0.47, 0.5, 0.08, { p: [0, 0.07, 0], radial: 8 });
    kit.cylinder(root, plate, 0.45, 0.46, 0.02, { p: [0, 0.12, 0], radial: 8 });
    const glow = kit.mat("Glow", "#8FF3FF", { rough: 0.3, emissive: "#5FE6FF", glow: 0.7 });
    for (let i = 0; i < 8; i++) {
      const a = (i / 8) * TAU + Math.PI / 8;
      const r = 0.485 * Math.cos(Math.PI / 8);
      kit.box(root, glow, 0.14, 0.012, 0.01, {
        p: [Math.sin(a) * r, 0.07, Math.cos(a) * r],
        r: [0, a, 0],
        radius: 0.004,
      });
    }
  },
};

/** Builds one stand; returns { root, clips: [] }. */
export function buildBase(id, detail = 1) {
  const { swatch, style } = BASES[id];
  const kit = new Kit(detail);
  const root = figureRoot(id);
  STYLES[style](kit, root, swatch);
  standOnGround(root);
  return { root, clips: [] };
}
