// Renders the figure thumbnails and the accessory cards from the generated
// models in headless Chromium with three.js, on a transparent background.
// Run from web/ after tools/models/build.mjs: node tools/render/render-images.mjs
import fs from "node:fs";
import path from "node:path";
import { openStage } from "./browser.mjs";
import { FIGURE_IDS, BASE_IDS, paths, abs, figureModelPath } from "../content/layout.mjs";

export const THUMBNAIL_SIZE = 320;
/** Kestu cards are tall product shots with a figure on the stand; zibbo cards show the stand. */
export const KESTU_CARD = { width: 592, height: 887 };
export const ZIBBO_CARD = { width: 320, height: 260 };

/** The figure shown standing on each kestu stand's card. */
const CARD_FIGURE = {
  "kestu-base-01": "kestu1",
  "kestu-base-02": "kestu2",
  "kestu-base-03": "kestu4",
  "kestu-base-04": "kestu5",
  "kestu-base-05": "kestu6",
  "kestu-base-06": "kestu7",
};

export function imageJobs() {
  const jobs = FIGURE_IDS.map((id) => ({
    out: paths.thumbnail(id),
    job: {
      models: [{ file: figureModelPath(id) }],
      width: THUMBNAIL_SIZE,
      height: THUMBNAIL_SIZE,
      yaw: -0.38,
      pitch: id.startsWith("vorrith-") ? 0.28 : 0.16,
      margin: 0.84,
    },
  }));
  for (const id of BASE_IDS.filter((b) => b !== "kestu3-base")) {
    const figure = CARD_FIGURE[id];
    jobs.push({
      out: paths.accessory(id),
      job: figure
        ? {
            models: [{ file: paths.base(id) }, { file: figureModelPath(figure), heightRatio: 1.3 }],
            ...KESTU_CARD,
            yaw: -0.4,
            pitch: 0.2,
            margin: 0.82,
          }
        : {
            models: [{ file: paths.base(id) }],
            ...ZIBBO_CARD,
            yaw: -0.35,
            pitch: 0.5,
            margin: 0.86,
          },
    });
  }
  return jobs;
}

async function main() {
  const stage = await openStage();
  try {
    for (const { out, job } of imageJobs()) {
      const png = await stage.render(job);
      fs.mkdirSync(path.dirname(abs(out)), { recursive: true });
      fs.writeFileSync(abs(out), png);
      console.log(`${out} ${png.length}`);
    }
  } finally {
    await stage.close();
  }
}

if (
  process.argv[1] &&
  path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)
) {
  await main();
}
