// Rewrites the catalogue's JSON copies under web/public: npx vite-node tools/writeCatalogueFiles.ts
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { catalogueFiles } from "./catalogueFiles";

const publicDir = fileURLToPath(new URL("../public", import.meta.url));
for (const [path, text] of catalogueFiles()) {
  const target = join(publicDir, path);
  mkdirSync(dirname(target), { recursive: true });
  writeFileSync(target, text);
  console.log(`wrote public/${path}`);
}
