// Keyframe helpers for the two clips every figure carries: "Idle" (a loop)
// and "Dance" (a short reaction that ends in the rest pose).
import * as THREE from "three";

/** Samples fn(t) -> Euler [x, y, z] into a quaternion track on `node`. */
export function rotationTrack(node, duration, steps, fn) {
  const times = [];
  const values = [];
  const base = node.quaternion.clone();
  const q = new THREE.Quaternion();
  for (let i = 0; i <= steps; i++) {
    const t = (i / steps) * duration;
    const [x, y, z] = fn(t / duration);
    // The offset turns the node about its own rest axes.
    q.copy(base).multiply(new THREE.Quaternion().setFromEuler(new THREE.Euler(x, y, z)));
    times.push(t);
    values.push(q.x, q.y, q.z, q.w);
  }
  return new THREE.QuaternionKeyframeTrack(`${node.name}.quaternion`, times, values);
}

/** Samples fn(t) -> [dx, dy, dz] added to the rest position of `node`. */
export function positionTrack(node, duration, steps, fn) {
  const times = [];
  const values = [];
  for (let i = 0; i <= steps; i++) {
    const t = (i / steps) * duration;
    const [dx, dy, dz] = fn(t / duration);
    times.push(t);
    values.push(node.position.x + dx, node.position.y + dy, node.position.z + dz);
  }
  return new THREE.VectorKeyframeTrack(`${node.name}.position`, times, values);
}

/** A soft hop curve: 0 at both ends, `hops` bumps in between. */
export function hop(u, hops = 2) {
  return Math.abs(Math.sin(u * Math.PI * hops));
}

/** Eases a value in and out of an effect so the clip starts and ends at rest. */
export function envelope(u) {
  return Math.sin(u * Math.PI);
}

export function clip(name, duration, tracks) {
  return new THREE.AnimationClip(name, duration, tracks);
}
