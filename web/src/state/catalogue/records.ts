// Record shapes of the compiled-in catalogue, with the catalogue's own snake_case keys.

export type Rarity = "N" | "R" | "SR";
export type Delivery = "bundled" | "downloadable";
export type MaterialFinish = "soft_matte" | "original";

/** Per-figure display parameters as the catalogue writes them (key order matters for the JSON copies). */
export type CatalogueDisplayConfig = {
  display_scale: number;
  horizontal_offset_x: number;
  depth_offset_z: number;
  vertical_offset: number;
  base_radius: number;
  default_rotation_y: number;
  material_warmth: number;
  material_saturation: number;
  material_brightness: number;
  material_roughness: number;
  material_metalness: number;
  material_env_intensity: number;
  material_finish: MaterialFinish;
  material_original_env_multiplier?: number;
  material_original_specular_multiplier?: number;
};

export interface GlbAssetVariant {
  format: "glb";
  download_path: string;
  asset_version: string;
  bytes?: number;
  sha256?: string;
  texture_max_size?: number;
  simplify_ratio?: number;
}

export interface GltfAssetVariant {
  format: "gltf";
  entry_path: string;
  resource_root: string;
  generated_from: string;
  asset_version: string;
}

export type AssetVariant = GlbAssetVariant | GltfAssetVariant;

export interface FigureRecord {
  id: string;
  name: string;
  rarity: Rarity;
  description: string;
  thumbnail_emoji: string;
  thumbnail_path: string;
  accent_color: string;
  model_path: string;
  animations: Record<string, string>;
  display_config: CatalogueDisplayConfig;
  created_at: string;
  delivery: Delivery;
  download_path: string;
  asset_version: string;
  /** Absent when the digest listing does not name the file. */
  bytes?: number;
  sha256?: string;
  asset_variants?: Record<string, AssetVariant>;
}

export type BaseType = "none" | "procedural" | "model";

export interface BaseRecord {
  id: string;
  name: string;
  type: BaseType;
  description: string;
  swatch: string;
  model_path?: string;
  delivery: Delivery;
  download_path?: string;
  asset_version?: string;
  bytes?: number;
  sha256?: string;
}

export type BackdropType = "transparent" | "gradient" | "solid";

export interface BackdropRecord {
  id: string;
  name: string;
  type: BackdropType;
  description: string;
  gradientFrom?: string;
  gradientTo?: string;
  color?: string;
  swatch: string;
}

export interface ThemeRecord {
  id: string;
  name: string;
  description: string;
  figures: string[];
  base: string;
  backdrop: string;
}

export interface AccessoryRecord {
  id: string;
  series_id: string;
  name: string;
  description: string;
  kind: "base";
  image_path: string;
  swatch: string;
  model_base_id: string;
  download_path: string;
  asset_version: string;
  bytes?: number;
  sha256?: string;
}

/** The six lists of the catalogue, in catalogue order. */
export interface Catalogue {
  figures: readonly FigureRecord[];
  bases: readonly BaseRecord[];
  backdrops: readonly BackdropRecord[];
  themes: readonly ThemeRecord[];
  showcaseMixedBaseIds: readonly string[];
  accessories: readonly AccessoryRecord[];
}
