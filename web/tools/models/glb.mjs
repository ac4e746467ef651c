// Turns a three.js object tree built by the figure generators into a
// self-contained GLB: every non-mesh object becomes a glTF node, the meshes
// directly below it are baked and merged into one glTF mesh with one
// primitive per material, and keyframe clips become glTF animations.
import * as THREE from "three";
import { mergeGeometries, mergeVertices } from "three/examples/jsm/utils/BufferGeometryUtils.js";
import { Document, NodeIO } from "@gltf-transform/core";

const GENERATOR = "Vellicor content builder";

/** Keeps position and normal only, indexed, so any two parts can be merged. */
function prepareGeometry(mesh) {
  const geometry = mesh.geometry.clone();
  for (const name of Object.keys(geometry.attributes)) {
    if (name !== "position" && name !== "normal") geometry.deleteAttribute(name);
  }
  if (!geometry.attributes.normal) geometry.computeVertexNormals();
  geometry.applyMatrix4(mesh.matrix);
  geometry.clearGroups();
  // Welds seams and makes non-indexed shapes (extrusions) indexed.
  return mergeVertices(geometry, 1e-5);
}

function round(values, digits = 6) {
  const scale = 10 ** digits;
  return values.map((v) => Math.round(v * scale) / scale);
}

function linearColor(color) {
  return round([color.r, color.g, color.b], 5);
}

class Writer {
  constructor(name) {
    this.doc = new Document();
    this.doc.getRoot().getAsset().generator = GENERATOR;
    this.buffer = this.doc.createBuffer();
    this.scene = this.doc.createScene(name);
    this.materials = new Map();
    this.nodes = new Map();
  }

  material(source) {
    const cached = this.materials.get(source);
    if (cached) return cached;
    const material = this.doc
      .createMaterial(source.name || `material-${this.materials.size}`)
      .setBaseColorFactor([...linearColor(source.color), source.transparent ? source.opacity : 1])
      .setRoughnessFactor(round([source.roughness], 4)[0])
      .setMetallicFactor(round([source.metalness], 4)[0]);
    if (
      source.emissive &&
      (source.emissive.r > 0 || source.emissive.g > 0 || source.emissive.b > 0)
    ) {
      const k = source.emissiveIntensity ?? 1;
      material.setEmissiveFactor(
        linearColor(source.emissive.clone().multiplyScalar(Math.min(k, 1))),
      );
    }
    if (source.transparent && source.opacity < 1) material.setAlphaMode("BLEND");
    if (source.side === THREE.DoubleSide) material.setDoubleSided(true);
    this.materials.set(source, material);
    return material;
  }

  accessor(type, array) {
    return this.doc.createAccessor().setType(type).setArray(array).setBuffer(this.buffer);
  }

  mesh(name, meshes) {
    const byMaterial = new Map();
    for (const mesh of meshes) {
      const list = byMaterial.get(mesh.material) ?? [];
      list.push(prepareGeometry(mesh));
      byMaterial.set(mesh.material, list);
    }
    const gltfMesh = this.doc.createMesh(name);
    for (const [material, geometries] of byMaterial) {
      const merged = geometries.length === 1 ? geometries[0] : mergeGeometries(geometries, false);
      const positions = new Float32Array(round(Array.from(merged.attributes.position.array), 5));
      const normals = new Float32Array(merged.attributes.normal.array);
      for (let i = 0; i < normals.length; i += 3) {
        const len = Math.hypot(normals[i], normals[i + 1], normals[i + 2]) || 1;
        normals[i] = Math.round((normals[i] / len) * 1e4) / 1e4;
        normals[i + 1] = Math.round((normals[i + 1] / len) * 1e4) / 1e4;
        normals[i + 2] = Math.round((normals[i + 2] / len) * 1e4) / 1e4;
      }
      const count = positions.length / 3;
      const index = merged.index.array;
      const indices = count < 65536 ? new Uint16Array(index) : new Uint32Array(index);
      const primitive = this.doc
        .createPrimitive()
        .setAttribute("POSITION", this.accessor("VEC3", positions))
        .setAttribute("NORMAL", this.accessor("VEC3", normals))
        .setIndices(this.accessor("SCALAR", indices))
        .setMaterial(this.material(material));
      gltfMesh.addPrimitive(primitive);
    }
    return gltfMesh;
  }

  node(object) {
    if (this.nodes.has(object.name)) throw new Error(`duplicate node name ${object.name}`);
    const node = this.doc.createNode(object.name);
    this.nodes.set(object.name, node);
    if (object.position.lengthSq() > 0) node.setTranslation(round(object.position.toArray()));
    if (object.quaternion.w !== 1) node.setRotation(round(object.quaternion.toArray()));
    if (!object.scale.equals(new THREE.Vector3(1, 1, 1)))
      node.setScale(round(object.scale.toArray()));
    const meshes = object.children.filter((child) => child.isMesh);
    for (const mesh of meshes) {
      if (mesh.children.length > 0) throw new Error(`mesh ${mesh.name} must be a leaf`);
    }
    if (meshes.length > 0) node.setMesh(this.mesh(object.name, meshes));
    for (const child of object.children) {
      if (!child.isMesh) node.addChild(this.node(child));
    }
    return node;
  }

  animation(clip) {
    const animation = this.doc.createAnimation(clip.name);
    for (const track of clip.tracks) {
      const [nodeName, property] = track.name.split(".");
      const node = this.nodes.get(nodeName);
      if (!node) throw new Error(`animation ${clip.name} targets unknown node ${nodeName}`);
      const path = { quaternion: "rotation", position: "translation", scale: "scale" }[property];
      const type = path === "rotation" ? "VEC4" : "VEC3";
      const sampler = this.doc
        .createAnimationSampler()
        .setInput(this.accessor("SCALAR", new Float32Array(round(Array.from(track.times), 4))))
        .setOutput(this.accessor(type, new Float32Array(round(Array.from(track.values), 5))))
        .setInterpolation("LINEAR");
      const channel = this.doc
        .createAnimationChannel()
        .setTargetNode(node)
        .setTargetPath(path)
        .setSampler(sampler);
      animation.addSampler(sampler).addChannel(channel);
    }
  }
}

/**
 * Writes the tree below `root` (a THREE.Object3D) with its clips as GLB bytes.
 * Node names must be unique; clips address nodes as "<node>.<property>".
 */
export async function toGlb(root, clips = []) {
  root.updateMatrixWorld(true);
  const writer = new Writer(root.name);
  writer.scene.addChild(writer.node(root));
  for (const clip of clips) writer.animation(clip);
  return new NodeIO().writeBinary(writer.doc);
}

/** Writes the same tree as a .gltf JSON text with one external .bin buffer. */
export async function toGltfFiles(root, clips, binName) {
  root.updateMatrixWorld(true);
  const writer = new Writer(root.name);
  writer.buffer.setURI(binName);
  writer.scene.addChild(writer.node(root));
  for (const clip of clips) writer.animation(clip);
  const { json, resources } = await new NodeIO().writeJSON(writer.doc);
  return { json, resources };
}
