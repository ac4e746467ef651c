// Small modelling kit shared by the figure and stand generators: cached PBR
// materials and primitive shapes placed with one options object.
// Placement options: p = position [x, y, z], r = Euler rotation [x, y, z] in
// radians, s = scale (number or [x, y, z]), up = direction for the local y axis
// (replaces r).
import * as THREE from "three";
import { RoundedBoxGeometry } from "three/examples/jsm/geometries/RoundedBoxGeometry.js";

export const TAU = Math.PI * 2;
export const deg = (d) => (d * Math.PI) / 180;

/** Mixes two "#rrggbb" colours in sRGB space; t = 0 gives a, 1 gives b. */
export function mix(a, b, t) {
  const ca = new THREE.Color(a);
  const cb = new THREE.Color(b);
  ca.convertLinearToSRGB();
  cb.convertLinearToSRGB();
  ca.lerp(cb, t);
  return `#${ca.getHexString(THREE.NoColorSpace)}`;
}

export class Kit {
  /** detail scales tessellation: 1 for full models, lower for light variants. */
  constructor(detail = 1) {
    this.detail = detail;
    this.cache = new Map();
  }

  seg(n, min = 3) {
    return Math.max(min, Math.round(n * this.detail));
  }

  /** One material per distinct name and look, so equal parts merge. */
  mat(
    name,
    color,
    { rough = 0.6, metal = 0, emissive = null, glow = 1, opacity = 1, double = false } = {},
  ) {
    const key = JSON.stringify([name, color, rough, metal, emissive, glow, opacity, double]);
    let material = this.cache.get(key);
    if (!material) {
      material = new THREE.MeshStandardMaterial({
        name,
        color: new THREE.Color(color),
        roughness: rough,
        metalness: metal,
        emissive: emissive ? new THREE.Color(emissive) : new THREE.Color(0),
        emissiveIntensity: glow,
        transparent: opacity < 1,
        opacity,
        side: double ? THREE.DoubleSide : THREE.FrontSide,
      });
      this.cache.set(key, material);
    }
    return material;
  }

  place(
    parent,
    geometry,
    material,
    { p = [0, 0, 0], r = [0, 0, 0], s = 1, up = null, name = "" } = {},
  ) {
    const mesh = new THREE.Mesh(geometry, material);
    mesh.name = name;
    mesh.position.set(...p);
    mesh.rotation.set(...r);
    // `up` turns the shape's local y axis onto the given direction.
    if (up)
      mesh.quaternion.setFromUnitVectors(
        new THREE.Vector3(0, 1, 0),
        new THREE.Vector3(...up).normalize(),
      );
    if (Array.isArray(s)) mesh.scale.set(...s);
    else mesh.scale.setScalar(s);
    mesh.updateMatrix();
    parent.add(mesh);
    return mesh;
  }

  sphere(parent, material, radius, o = {}) {
    const w = o.w ?? this.seg(radius > 0.15 ? 22 : radius > 0.06 ? 14 : 9, 6);
    const h = o.h ?? Math.max(4, Math.round(w * 0.62));
    const geometry = new THREE.SphereGeometry(
      radius,
      w,
      h,
      o.phiStart ?? 0,
      o.phiLength ?? TAU,
      o.thetaStart ?? 0,
      o.thetaLength ?? Math.PI,
    );
    return this.place(parent, geometry, material, o);
  }

  capsule(parent, material, radius, length, o = {}) {
    const radial = o.radial ?? this.seg(radius > 0.06 ? 12 : 9, 6);
    const geometry = new THREE.CapsuleGeometry(radius, length, o.cap ?? this.seg(3, 2), radial);
    return this.place(parent, geometry, material, o);
  }

  cylinder(parent, material, rTop, rBottom, height, o = {}) {
    const radial = o.radial ?? this.seg(Math.max(rTop, rBottom) > 0.15 ? 28 : 14, 6);
    const geometry = new THREE.CylinderGeometry(
      rTop,
      rBottom,
      height,
      radial,
      o.rows ?? 1,
      o.open ?? false,
    );
    return this.place(parent, geometry, material, o);
  }

  cone(parent, material, radius, height, o = {}) {
    return this.cylinder(parent, material, 0, radius, height, o);
  }

  torus(parent, material, radius, tube, o = {}) {
    const geometry = new THREE.TorusGeometry(
      radius,
      tube,
      o.tubular ?? this.seg(6, 4),
      o.radial ?? this.seg(radius > 0.15 ? 28 : 16, 8),
      o.arc ?? TAU,
    );
    return this.place(parent, geometry, material, o);
  }

  box(parent, material, w, h, d, o = {}) {
    const radius = o.radius ?? Math.min(w, h, d) * 0.2;
    const geometry = new RoundedBoxGeometry(w, h, d, o.steps ?? this.seg(2, 1), radius);
    return this.place(parent, geometry, material, o);
  }

  /** Surface of revolution from [radius, y] pairs, bottom to top. */
  lathe(parent, material, profile, o = {}) {
    const points = profile.map(([x, y]) => new THREE.Vector2(x, y));
    const geometry = new THREE.LatheGeometry(points, o.radial ?? this.seg(24, 6));
    return this.place(parent, geometry, material, o);
  }

  /**
   * Tube along a smooth curve through `points` whose radius follows
   * radiusAt(t) for t from 0 (first point) to 1 (last point); ends are capped
   * by shrinking the last ring to a point when radiusAt gives 0 there.
   */
  tube(parent, material, points, radiusAt, o = {}) {
    const curve = new THREE.CatmullRomCurve3(points.map((v) => new THREE.Vector3(...v)));
    const tubular = o.tubular ?? this.seg(24, 6);
    const radial = o.radial ?? this.seg(10, 5);
    const geometry = new THREE.TubeGeometry(curve, tubular, 1, radial, false);
    const position = geometry.attributes.position;
    const v = new THREE.Vector3();
    for (let i = 0; i <= tubular; i++) {
      const t = i / tubular;
      const centre = curve.getPointAt(t);
      const k = radiusAt(t);
      for (let j = 0; j <= radial; j++) {
        const index = i * (radial + 1) + j;
        v.fromBufferAttribute(position, index).sub(centre).multiplyScalar(k).add(centre);
        position.setXYZ(index, v.x, v.y, v.z);
      }
    }
    geometry.computeVertexNormals();
    return this.place(parent, geometry, material, o);
  }

  /** Extruded flat shape lying in the x/y plane, centred on its depth. */
  extrude(parent, material, shape, depth, o = {}) {
    const bevel = o.bevel ?? depth * 0.4;
    const geometry = new THREE.ExtrudeGeometry(shape, {
      depth,
      bevelEnabled: bevel > 0,
      bevelThickness: bevel,
      bevelSize: o.bevelSize ?? bevel * 0.8,
      bevelSegments: o.bevelSegments ?? this.seg(2, 1),
      curveSegments: o.curveSegments ?? this.seg(8, 2),
    });
    geometry.translate(0, 0, -depth / 2);
    return this.place(parent, geometry, material, o);
  }

  /** Cylinder of radius r from point a to point b (both in parent space). */
  rod(parent, material, a, b, r, o = {}) {
    const va = new THREE.Vector3(...a);
    const vb = new THREE.Vector3(...b);
    const length = va.distanceTo(vb);
    const geometry = new THREE.CylinderGeometry(
      r,
      o.r2 ?? r,
      length,
      o.radial ?? this.seg(8, 5),
      1,
      false,
    );
    const mesh = new THREE.Mesh(geometry, material);
    mesh.position.copy(va).add(vb).multiplyScalar(0.5);
    mesh.quaternion.setFromUnitVectors(new THREE.Vector3(0, 1, 0), vb.clone().sub(va).normalize());
    mesh.updateMatrix();
    parent.add(mesh);
    return mesh;
  }

  /**
   * Group below `parent` placed at a point given in the root's frame and kept
   * upright in that frame, whatever the parent's own rotation (things that
   * hang, things held upright). The tree's world matrices must be current.
   */
  attach(parent, name, rootPoint) {
    parent.updateWorldMatrix(true, false);
    const group = new THREE.Group();
    group.name = name;
    group.position.copy(parent.worldToLocal(new THREE.Vector3(...rootPoint)));
    group.quaternion.copy(parent.getWorldQuaternion(new THREE.Quaternion()).invert());
    parent.add(group);
    return group;
  }

  /** A point given in `object`'s local frame, expressed in the root's frame. */
  static toRoot(object, point) {
    object.updateWorldMatrix(true, false);
    return object.localToWorld(new THREE.Vector3(...point)).toArray();
  }

  /**
   * Puffy flat shape: the outline in the x/y plane joined to one centre
   * point in front and one behind, smooth shaded. Far lighter than an
   * extrusion with bevels and reads as a soft cushion or gem.
   */
  puffy(parent, material, shape, thickness, o = {}) {
    const outline = shape.getPoints(o.divisions ?? this.seg(4, 2));
    if (outline.length > 1 && outline[0].equals(outline[outline.length - 1])) outline.pop();
    const n = outline.length;
    const centre = outline.reduce((c, p) => c.add(p), new THREE.Vector2()).divideScalar(n);
    const positions = [];
    for (const p of outline) positions.push(p.x, p.y, 0);
    positions.push(centre.x, centre.y, thickness / 2, centre.x, centre.y, -thickness / 2);
    const front = n;
    const back = n + 1;
    const indices = [];
    // Winding follows the outline's direction so the front faces +z.
    const ccw = THREE.ShapeUtils.isClockWise(outline) ? -1 : 1;
    for (let i = 0; i < n; i++) {
      const j = (i + 1) % n;
      if (ccw > 0) indices.push(i, j, front, j, i, back);
      else indices.push(j, i, front, i, j, back);
    }
    const geometry = new THREE.BufferGeometry();
    geometry.setAttribute("position", new THREE.Float32BufferAttribute(positions, 3));
    geometry.setIndex(indices);
    geometry.computeVertexNormals();
    return this.place(parent, geometry, material, o);
  }

  group(parent, name, { p = [0, 0, 0], r = [0, 0, 0] } = {}) {
    const group = new THREE.Group();
    group.name = name;
    group.position.set(...p);
    group.rotation.set(...r);
    parent.add(group);
    return group;
  }
}

/** Star with `points` tips and inner radius ratio `inner`. */
export function starShape(points, outer, inner) {
  const shape = new THREE.Shape();
  for (let i = 0; i < points * 2; i++) {
    const radius = i % 2 === 0 ? outer : outer * inner;
    const a = Math.PI / 2 + (i * Math.PI) / points;
    const x = Math.cos(a) * radius;
    const y = Math.sin(a) * radius;
    if (i === 0) shape.moveTo(x, y);
    else shape.lineTo(x, y);
  }
  shape.closePath();
  return shape;
}

/** Four-pointed sparkle with softly curved (concave) sides. */
export function sparkleShape(outer, pinch = 0.18) {
  const shape = new THREE.Shape();
  const tips = [
    [0, outer],
    [outer, 0],
    [0, -outer],
    [-outer, 0],
  ];
  shape.moveTo(...tips[0]);
  for (let i = 0; i < 4; i++) {
    const [ax, ay] = tips[i];
    const [bx, by] = tips[(i + 1) % 4];
    // The control point sits near the centre, which pulls each side inwards.
    shape.quadraticCurveTo((ax + bx) * pinch, (ay + by) * pinch, bx, by);
  }
  return shape;
}

/** Heart outline centred near the origin, about `size` wide. */
export function heartShape(size) {
  const k = size / 2;
  const shape = new THREE.Shape();
  shape.moveTo(0, -0.9 * k);
  shape.bezierCurveTo(-0.2 * k, -0.6 * k, -1.0 * k, -0.2 * k, -1.0 * k, 0.3 * k);
  shape.bezierCurveTo(-1.0 * k, 0.85 * k, -0.35 * k, 1.0 * k, 0, 0.55 * k);
  shape.bezierCurveTo(0.35 * k, 1.0 * k, 1.0 * k, 0.85 * k, 1.0 * k, 0.3 * k);
  shape.bezierCurveTo(1.0 * k, -0.2 * k, 0.2 * k, -0.6 * k, 0, -0.9 * k);
  return shape;
}

/** Root group of a figure; `finish` sets its bottom at y = 0 and centres it. */
export function figureRoot(name) {
  const root = new THREE.Group();
  root.name = name;
  return root;
}

/** Moves the root so the rest pose stands on y = 0, centred over the origin. */
export function standOnGround(root) {
  root.updateMatrixWorld(true);
  const box = new THREE.Box3().setFromObject(root, true);
  const centre = box.getCenter(new THREE.Vector3());
  root.position.x -= Number(centre.x.toFixed(4));
  root.position.z -= Number(centre.z.toFixed(4));
  root.position.y -= box.min.y;
  root.updateMatrixWorld(true);
  return root;
}
