// The digest listing: byte size and SHA-256 of every file under asset-host/
// and resources/models/, keyed by repository-relative path. The catalogue's
// sizes and digests come from it.
import crypto from "node:crypto";
import fs from "node:fs";
import path from "node:path";
import { abs, paths, repoDir } from "./layout.mjs";

const ROOTS = ["asset-host", "resources/models"];

function walk(dir, out) {
  if (!fs.existsSync(dir)) return out;
  for (const entry of fs.readdirSync(dir, { withFileTypes: true })) {
    const full = path.join(dir, entry.name);
    if (entry.isDirectory()) walk(full, out);
    else if (entry.isFile()) out.push(path.relative(repoDir, full).split(path.sep).join("/"));
  }
  return out;
}

/** Every file the listing must cover, sorted by path (byte order). */
export function listContentFiles() {
  const files = ROOTS.flatMap((root) => walk(abs(root), []));
  return files
    .filter((file) => file !== paths.digests)
    .sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

export function digestOf(relative) {
  const bytes = fs.readFileSync(abs(relative));
  return { bytes: bytes.length, sha256: crypto.createHash("sha256").update(bytes).digest("hex") };
}

export function computeDigests() {
  return Object.fromEntries(listContentFiles().map((file) => [file, digestOf(file)]));
}

export function readDigests() {
  return JSON.parse(fs.readFileSync(abs(paths.digests), "utf8"));
}

export function writeDigests() {
  const listing = computeDigests();
  fs.writeFileSync(abs(paths.digests), JSON.stringify(listing, null, 2) + "\n");
  return listing;
}

if (
  process.argv[1] &&
  path.resolve(process.argv[1]) === path.resolve(new URL(import.meta.url).pathname)
) {
  const listing = writeDigests();
  console.log(`${paths.digests}: ${Object.keys(listing).length} files`);
}
