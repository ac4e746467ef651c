import {
  Color,
  DoubleSide,
  MeshLambertMaterial,
  type Material,
  type Mesh,
  type Object3D,
} from "three";
import { readFinishConfig, type DisplayConfig } from "./displayConfig";

// Material properties are read loosely: the finishes touch a property only where a
// material has it (standard, physical, phong, ...).
type Loose = Material & Record<string, unknown>;

function hasNumber(material: Loose, key: string): boolean {
  return typeof material[key] === "number";
}

function luminance(c: Color): number {
  return 0.2126 * c.r + 0.7152 * c.g + 0.0722 * c.b;
}

const warmWhite = new Color("#fff0d8");

/** Warmth, then hue/saturation/lightness offsets scaled by how dark the colour is. */
export function tweakMaterialColor(material: Material, config: DisplayConfig): void {
  const m = material as Loose;
  const color = m.color;
  if (!(color instanceof Color)) return;
  const { warmth, saturation, brightness } = readFinishConfig(config);
  if (warmth === 0 && saturation === 0 && brightness === 0) return;
  const L = luminance(color);
  if (warmth > 0 && L > 0.08) color.lerp(warmWhite, warmth);
  const kb = L < 0.18 ? 0.2 : L > 0.62 ? 1 : 0.55;
  const ks = L < 0.18 ? 0.35 : 1;
  color.offsetHSL(0, saturation * ks, brightness * kb);
}

/** Softens speculars by the highlight softness a (0 does nothing). */
export function softenHighlights(material: Material, a: number): void {
  if (a === 0) return;
  const m = material as Loose;
  if (hasNumber(m, "roughness")) {
    const r = m.roughness as number;
    m.roughness = Math.max(r, r + (0.94 - r) * a);
  }
  if (hasNumber(m, "metalness")) m.metalness = (m.metalness as number) * (1 - 0.9 * a);
  if (hasNumber(m, "envMapIntensity"))
    m.envMapIntensity = (m.envMapIntensity as number) * (1 - 0.86 * a);
  if (hasNumber(m, "specularIntensity"))
    m.specularIntensity = (m.specularIntensity as number) * (1 - 0.75 * a);
  if (hasNumber(m, "clearcoat")) m.clearcoat = (m.clearcoat as number) * (1 - 0.9 * a);
  if (hasNumber(m, "clearcoatRoughness"))
    m.clearcoatRoughness = Math.max(m.clearcoatRoughness as number, 0.65 * a);
  if (hasNumber(m, "sheen")) m.sheen = (m.sheen as number) * (1 - 0.75 * a);
}

/** Holds a material matte: no metal, almost no reflections or specular. */
export function applyMatteClamp(material: Material): void {
  const m = material as Loose;
  if (hasNumber(m, "roughness")) m.roughness = Math.max(m.roughness as number, 0.96);
  if (hasNumber(m, "metalness")) m.metalness = 0;
  if (hasNumber(m, "envMapIntensity"))
    m.envMapIntensity = Math.min(m.envMapIntensity as number, 0.1);
  if (hasNumber(m, "specularIntensity"))
    m.specularIntensity = Math.min(m.specularIntensity as number, 0.08);
  if (hasNumber(m, "clearcoat")) m.clearcoat = 0;
  if (hasNumber(m, "clearcoatRoughness")) m.clearcoatRoughness = 1;
  if (hasNumber(m, "sheen")) m.sheen = 0;
}

/**
 * A Lambert copy of a material keeping its colour, maps, opacity and depth settings; the shared
 * start of the soft-matte figure finish and of model bases.
 */
export function lambertCopy(source: Material, fallbackColor: string): MeshLambertMaterial {
  const s = source as Loose;
  const color = s.color instanceof Color ? s.color.clone() : new Color(fallbackColor);
  const material = new MeshLambertMaterial({
    color,
    map: (s.map as MeshLambertMaterial["map"]) ?? null,
    alphaMap: (s.alphaMap as MeshLambertMaterial["alphaMap"]) ?? null,
    opacity: source.opacity,
    vertexColors: source.vertexColors,
    side: DoubleSide,
    transparent: source.transparent || source.opacity < 1,
    alphaTest: source.alphaTest,
    depthTest: source.depthTest,
    depthWrite: source.depthWrite,
  });
  material.name = source.name;
  return material;
}

function liftSoftMatteColor(color: Color): void {
  const L = luminance(color);
  if (L > 0.62) color.lerp(new Color("#ffffff"), 0.34);
  else if (L > 0.45) color.lerp(new Color("#fbf8f1"), 0.12);
  else if (L > 0.12) {
    const greenish = color.g > 1.04 * color.r && color.g > 0.9 * color.b;
    color.lerp(new Color(greenish ? "#d8e0cf" : "#f0eadf"), 0.06);
  } else color.lerp(new Color("#181818"), 0.1);
}

/** A new material for the source under the configuration's finish; the source is untouched. */
export function finishMaterial(source: Material, config: DisplayConfig): Material {
  const f = readFinishConfig(config);
  let material: Material;
  if (f.finish === "soft_matte") {
    const lambert = lambertCopy(source, "#f2eee8");
    liftSoftMatteColor(lambert.color);
    material = lambert;
  } else if (f.finish === "original") {
    material = source.clone();
    material.side = DoubleSide;
    const m = material as Loose;
    if (hasNumber(m, "roughness")) m.roughness = Math.max(m.roughness as number, f.roughness);
    if (hasNumber(m, "metalness")) m.metalness = Math.min(m.metalness as number, f.metalness);
    if (hasNumber(m, "envMapIntensity"))
      m.envMapIntensity = Math.min(m.envMapIntensity as number, f.envIntensity);
    softenHighlights(material, f.highlightSoftness);
    applyMatteClamp(material);
  } else {
    material = source.clone();
    material.side = DoubleSide;
    const m = material as Loose;
    if (hasNumber(m, "roughness")) m.roughness = f.roughness;
    if (hasNumber(m, "metalness")) m.metalness = f.metalness;
    if (hasNumber(m, "envMapIntensity")) m.envMapIntensity = f.envIntensity;
    softenHighlights(material, f.highlightSoftness);
  }
  tweakMaterialColor(material, config);
  material.needsUpdate = true;
  return material;
}

/** Replaces every mesh material below the scene by its finished copy. */
export function applyMaterialFinish(scene: Object3D, config: DisplayConfig): void {
  scene.traverse((child) => {
    const mesh = child as Mesh;
    if (!mesh.isMesh) return;
    mesh.material = Array.isArray(mesh.material)
      ? mesh.material.map((m) => finishMaterial(m, config))
      : finishMaterial(mesh.material, config);
  });
}
