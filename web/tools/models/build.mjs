// Builds every generated model and rewrites the digest listing.
// Run from web/: node tools/models/build.mjs
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { toGlb, toGltfFiles } from "./glb.mjs";
import { buildZibbo } from "./zibbo.mjs";
import { buildKestu } from "./kestu.mjs";
import { buildVorrith } from "./vorrith.mjs";
import { buildNimbrel } from "./nimbrel.mjs";
import { buildBase } from "./bases.mjs";
import {
  FIGURE_IDS,
  BASE_IDS,
  ZIBBO_IDS,
  WEB_VARIANT_RATIO,
  FULL_DETAIL,
  paths,
  abs,
  figureModelPath,
} from "../content/layout.mjs";
import { writeDigests } from "../content/digests.mjs";

/** The builder of a figure id, by series. */
export function figureBuilder(id) {
  if (id.startsWith("zibbo-")) return buildZibbo;
  if (id.startsWith("kestu")) return buildKestu;
  if (id.startsWith("vorrith-")) return buildVorrith;
  if (id.startsWith("nimbrel-")) return buildNimbrel;
  throw new Error(`no builder for ${id}`);
}

/**
 * Every GLB output as { path, build } where build() resolves to its bytes.
 * Light variants scale tessellation by the square root of their triangle ratio.
 */
export function glbJobs() {
  const jobs = [];
  for (const id of FIGURE_IDS) {
    jobs.push({
      path: figureModelPath(id),
      build: () => glbOf(figureBuilder(id)(id, FULL_DETAIL)),
    });
  }
  for (const id of ZIBBO_IDS) {
    const detail = FULL_DETAIL * Math.sqrt(WEB_VARIANT_RATIO[id]);
    jobs.push({ path: paths.webVariant(id), build: () => glbOf(buildZibbo(id, detail)) });
  }
  for (const id of BASE_IDS) {
    jobs.push({ path: paths.base(id), build: () => glbOf(buildBase(id, FULL_DETAIL)) });
  }
  return jobs;
}

function glbOf({ root, clips }) {
  return toGlb(root, clips);
}

function write(relative, bytes) {
  const file = abs(relative);
  fs.mkdirSync(path.dirname(file), { recursive: true });
  fs.writeFileSync(file, bytes);
}

async function main() {
  for (const job of glbJobs()) {
    const bytes = await job.build();
    write(job.path, bytes);
    console.log(`${job.path} ${bytes.length}`);
  }
  // kestu1's light "mobile" rendition: a .gltf with its buffer beside it.
  const mobile = paths.mobileVariant("kestu1");
  const { json, resources } = await toGltfFiles(
    ...Object.values(buildKestu("kestu1", FULL_DETAIL * 0.6)),
    "model.bin",
  );
  write(mobile, JSON.stringify(json));
  for (const [name, bytes] of Object.entries(resources))
    write(path.posix.join(path.posix.dirname(mobile), name), bytes);
  const listing = writeDigests();
  console.log(`${paths.digests}: ${Object.keys(listing).length} files`);
  // The catalogue's JSON copy carries the sizes and digests: rewrite it too.
  execFileSync(abs("web/node_modules/.bin/vite-node"), ["tools/writeCatalogueFiles.ts"], {
    cwd: abs("web"),
    stdio: "inherit",
  });
}

if (
  process.argv[1] &&
  path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)
) {
  await main();
}
