// The catalogue's JSON copies under web/public: "/models/manifest.json", the figure configuration files and
// the starter theme pack's manifest. Nothing in the application reads them; they are built from the
// compiled-in catalogue so the two cannot disagree.
import { catalogue, type FigureRecord } from "../src/state/catalogue";

export const starterPackSummary = {
  id: "starter-pack",
  name: "Starter Pack",
  description:
    "The bundled figures, display bases, backdrops and themes, ready for the desktop display without a download.",
};

export function catalogueManifest() {
  return {
    version: 1,
    starterPack: starterPackSummary,
    figures: catalogue.figures,
    bases: catalogue.bases,
    backdrops: catalogue.backdrops,
    themes: catalogue.themes,
    showcaseMixedBaseIds: catalogue.showcaseMixedBaseIds,
    accessories: catalogue.accessories,
  };
}

export function starterPackManifest() {
  return {
    schema_version: 1,
    id: "starter-pack",
    name: "Starter Pack",
    version: "1.0.0",
    description: "免费本体内置的基础手办、底座、背景和主题，可离线用于桌面展示。",
    author: "KESTU Team",
    pack_type: "base",
    figures: catalogue.figures.filter((f) => f.delivery === "bundled").map((f) => f.id),
    bases: catalogue.bases.filter((b) => b.type !== "model").map((b) => b.id),
    backdrops: catalogue.backdrops.map((b) => b.id),
    themes: catalogue.themes.map((t) => t.id),
  };
}

const scaleFields = { scale_default: 1, scale_range: [0.3, 3] };

// The configuration files were written before the kestu figures got their final rarities and dates.
const configOverrides: Record<string, Partial<Pick<FigureRecord, "rarity" | "created_at">>> = {
  kestu4: { rarity: "N", created_at: "2026-05-01" },
  kestu5: { rarity: "N" },
  kestu6: { rarity: "N" },
  kestu7: { rarity: "N" },
};

const configFigureIds = ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"].concat(
  ["01", "02", "03", "04", "05", "06"].map((n) => `zibbo-${n}`),
);

function figureConfig(figure: FigureRecord) {
  const overrides = configOverrides[figure.id] ?? {};
  return {
    id: figure.id,
    name: figure.name,
    rarity: overrides.rarity ?? figure.rarity,
    description: figure.description,
    ...scaleFields,
    animations: figure.animations,
    display_config: figure.display_config,
    sounds: {},
    author: "KESTU Team",
    source_file: `${figure.id}.glb`,
    created_at: overrides.created_at ?? figure.created_at,
  };
}

const templateConfig = {
  id: "template-figure",
  name: "模板手办",
  rarity: "N",
  description: "复制这个文件夹并改写字段，为新手办准备展示配置。",
  ...scaleFields,
  animations: { idle: "Idle", react: "Dance" },
  display_config: {
    display_scale: 1,
    horizontal_offset_x: 0,
    depth_offset_z: 0,
    vertical_offset: 0,
    base_radius: 1,
    default_rotation_y: 0,
    material_warmth: 0,
    material_saturation: 0.02,
    material_brightness: 0.13,
    material_roughness: 0.92,
    material_metalness: 0,
    material_env_intensity: 0.28,
    material_finish: "soft_matte",
  },
  sounds: {
    greeting: "sounds/greeting.ogg",
    happy: "sounds/happy.ogg",
    sleepy: "sounds/sleepy.ogg",
    react: "sounds/react.ogg",
  },
  author: "KESTU Team",
  created_at: "2026-05-01",
};

function jsonText(value: unknown): string {
  return `${JSON.stringify(value, null, 2)}\n`;
}

/** Every file, by its path below web/public, with its text. */
export function catalogueFiles(): Map<string, string> {
  const files = new Map<string, string>();
  files.set("models/manifest.json", jsonText(catalogueManifest()));
  files.set("models/_template/config.json", jsonText(templateConfig));
  for (const id of configFigureIds) {
    const figure = catalogue.figures.find((f) => f.id === id);
    if (!figure) throw new Error(`no catalogue figure ${id}`);
    files.set(`models/${id}/config.json`, jsonText(figureConfig(figure)));
  }
  files.set("theme-packs/starter-pack/manifest.json", jsonText(starterPackManifest()));
  return files;
}
