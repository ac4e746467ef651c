/* global window, document */
// Browser side of the image renderer: loads one or more GLB files into a
// softly lit studio scene and answers a PNG data address of the canvas.
import * as THREE from "three";
import { GLTFLoader } from "three/addons/loaders/GLTFLoader.js";
import { RoomEnvironment } from "three/addons/environments/RoomEnvironment.js";

const loader = new GLTFLoader();

function shadowTexture() {
  const canvas = document.createElement("canvas");
  canvas.width = canvas.height = 128;
  const ctx = canvas.getContext("2d");
  const gradient = ctx.createRadialGradient(64, 64, 0, 64, 64, 64);
  gradient.addColorStop(0, "rgba(40,32,24,0.55)");
  gradient.addColorStop(0.55, "rgba(40,32,24,0.22)");
  gradient.addColorStop(1, "rgba(40,32,24,0)");
  ctx.fillStyle = gradient;
  ctx.fillRect(0, 0, 128, 128);
  return new THREE.CanvasTexture(canvas);
}

async function load(url) {
  const gltf = await loader.loadAsync(url);
  return gltf.scene;
}

/**
 * job: { models: [{ url, scale?, y? }], width, height, yaw, pitch, margin,
 *        shadow, lookY } — the first model is the main one; later ones are
 * stacked on top of it (a figure on its stand).
 */
window.renderJob = async function renderJob(job) {
  const renderer = new THREE.WebGLRenderer({
    antialias: true,
    alpha: true,
    preserveDrawingBuffer: true,
  });
  renderer.setPixelRatio(1);
  renderer.setSize(job.width, job.height);
  renderer.setClearColor(0x000000, 0);
  renderer.toneMapping = THREE.NeutralToneMapping;
  renderer.toneMappingExposure = 1.05;
  renderer.outputColorSpace = THREE.SRGBColorSpace;
  document.body.replaceChildren(renderer.domElement);

  const scene = new THREE.Scene();
  const pmrem = new THREE.PMREMGenerator(renderer);
  scene.environment = pmrem.fromScene(new RoomEnvironment(), 0.04).texture;
  scene.environmentIntensity = 0.55;
  scene.add(new THREE.HemisphereLight(0xfff6ea, 0x8a8f99, 1.1));
  const key = new THREE.DirectionalLight(0xfff1e0, 2.1);
  key.position.set(-2.5, 4, 3.5);
  scene.add(key);
  const rim = new THREE.DirectionalLight(0xdfe9ff, 1.2);
  rim.position.set(3, 2.5, -3);
  scene.add(rim);

  // Stack the models: each one stands on the top of the previous.
  const group = new THREE.Group();
  let top = 0;
  let footprint = 0;
  for (const [i, entry] of job.models.entries()) {
    const object = await load(entry.url);
    const box = new THREE.Box3().setFromObject(object);
    const size = box.getSize(new THREE.Vector3());
    let k = 1;
    if (i === 0) {
      footprint = Math.max(size.x, size.z);
    } else if (entry.heightRatio) {
      // Later models are sized against the first one's footprint.
      k = (footprint * entry.heightRatio) / size.y;
    }
    object.scale.setScalar(k);
    const centre = box.getCenter(new THREE.Vector3());
    object.position.set(-centre.x * k, top - box.min.y * k, -centre.z * k);
    if (entry.yaw) object.rotation.y = entry.yaw;
    group.add(object);
    top += size.y * k;
  }
  scene.add(group);

  const bounds = new THREE.Box3().setFromObject(group);
  const size = bounds.getSize(new THREE.Vector3());
  if (job.shadow !== false) {
    const r = Math.max(size.x, size.z) * 0.62;
    const plane = new THREE.Mesh(
      new THREE.PlaneGeometry(r * 2, r * 2),
      new THREE.MeshBasicMaterial({ map: shadowTexture(), transparent: true, depthWrite: false }),
    );
    plane.rotation.x = -Math.PI / 2;
    plane.position.y = bounds.min.y + 0.001;
    plane.scale.set(1, 0.8, 1);
    scene.add(plane);
  }

  const camera = new THREE.PerspectiveCamera(job.fov ?? 26, job.width / job.height, 0.01, 100);
  const target = bounds.getCenter(new THREE.Vector3());
  target.y += (job.lookY ?? 0) * size.y;
  const dir = new THREE.Vector3(
    Math.sin(job.yaw ?? 0) * Math.cos(job.pitch ?? 0),
    Math.sin(job.pitch ?? 0),
    Math.cos(job.yaw ?? 0) * Math.cos(job.pitch ?? 0),
  );
  // Back off until every box corner fits inside the frame with the margin.
  const corners = [];
  for (const x of [bounds.min.x, bounds.max.x])
    for (const y of [bounds.min.y, bounds.max.y])
      for (const z of [bounds.min.z, bounds.max.z]) corners.push(new THREE.Vector3(x, y, z));
  let distance = size.length();
  const margin = job.margin ?? 0.86;
  for (let step = 0; step < 60; step++) {
    camera.position.copy(target).addScaledVector(dir, distance);
    camera.lookAt(target);
    camera.updateMatrixWorld(true);
    const extent = Math.max(
      ...corners.map((c) => {
        const p = c.clone().project(camera);
        return Math.max(Math.abs(p.x), Math.abs(p.y));
      }),
    );
    distance *= 1 + (extent - margin) * 0.5;
  }
  renderer.render(scene, camera);
  const data = renderer.domElement.toDataURL("image/png");
  renderer.dispose();
  pmrem.dispose();
  return data;
};

/** What three.js's glTF loader makes of a file: meshes, clips and the rest pose's box. */
window.inspectModel = async function inspectModel(url) {
  const gltf = await loader.loadAsync(url);
  let meshes = 0;
  gltf.scene.traverse((object) => {
    if (object.isMesh) meshes++;
  });
  const box = new THREE.Box3().setFromObject(gltf.scene, true);
  return {
    meshes,
    animations: gltf.animations.map((clip) => clip.name),
    min: box.min.toArray(),
    max: box.max.toArray(),
  };
};

window.stageReady = true;
