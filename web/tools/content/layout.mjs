// Where the generated content lives in the repository, shared by the
// generators, the image renderer and the content tests.
import path from "node:path";
import { fileURLToPath } from "node:url";

export const repoDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../../..");

export const KESTU_IDS = ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"];
export const ZIBBO_IDS = ["zibbo-01", "zibbo-02", "zibbo-03", "zibbo-04", "zibbo-05", "zibbo-06"];
export const VORRITH_IDS = [
  "vorrith-01",
  "vorrith-02",
  "vorrith-03",
  "vorrith-04",
  "vorrith-05",
  "vorrith-06",
  "vorrith-07",
];
export const NIMBREL_IDS = [
  "nimbrel-01",
  "nimbrel-02",
  "nimbrel-03",
  "nimbrel-04",
  "nimbrel-05",
  "nimbrel-06",
];
/** All 25 figures in catalogue order. */
export const FIGURE_IDS = [...KESTU_IDS, ...ZIBBO_IDS, ...VORRITH_IDS, ...NIMBREL_IDS];
/** The figures that ship inside the application's resources. */
export const SHIPPED_IDS = ZIBBO_IDS;

export const BASE_IDS = [
  "kestu3-base",
  ...[1, 2, 3, 4, 5, 6].map((n) => `kestu-base-0${n}`),
  ...[1, 2, 3, 4, 5, 6].map((n) => `zibbo-base-0${n}`),
];

/** Tessellation of the full models; light variants go below it. */
export const FULL_DETAIL = 0.8;

/** Detail of each zibbo web variant: its simplify ratio in the catalogue. */
export const WEB_VARIANT_RATIO = Object.fromEntries(
  ZIBBO_IDS.map((id) => [id, id === "zibbo-03" ? 0.3 : 0.6]),
);

/** Repository-relative paths (forward slashes). */
export const paths = {
  shippedModel: (id) => `resources/models/${id}/model.glb`,
  hostedModel: (id) => `asset-host/static/pets/${id}/model.glb`,
  webVariant: (id) => `asset-host/static/pets/${id}/web/model.glb`,
  mobileVariant: (id) => `asset-host/static/pets/${id}/mobile/model.gltf`,
  base: (id) => `asset-host/static/display-bases/${id}/model.glb`,
  thumbnail: (id) => `web/public/models/${id}/thumbnail.png`,
  accessory: (id) =>
    id.startsWith("kestu-base-")
      ? `web/public/models/kestu/accessories/base-${id.slice("kestu-base-".length)}.png`
      : `web/public/models/zibbo-troupe/accessories/${id}.png`,
  digests: "asset-host/digests.json",
  track: (n) => `resources/audio/bgm_candidates/track-${String(n).padStart(2, "0")}.mp3`,
};

/** The model file of a figure: shipped in the resources or on the asset host. */
export function figureModelPath(id) {
  return SHIPPED_IDS.includes(id) ? paths.shippedModel(id) : paths.hostedModel(id);
}

export const abs = (relative) => path.join(repoDir, ...relative.split("/"));
