// Headless Chromium (the system's /usr/bin/chromium, never a downloaded one)
// with a tiny loopback file server for the renderer page.
import http from "node:http";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
export const webDir = path.resolve(here, "../..");
export const repoDir = path.resolve(webDir, "..");

const TYPES = { ".js": "text/javascript", ".html": "text/html", ".glb": "model/gltf-binary" };

const PAGE = `<!doctype html>
<html><head><meta charset="utf-8">
<style>html,body{margin:0;background:transparent}</style>
<script type="importmap">{"imports":{"three":"/three/build/three.module.js","three/addons/":"/three/examples/jsm/"}}</script>
<script type="module" src="/render/stage.js"></script>
</head><body></body></html>`;

/** Maps a request path to a file under one of the served roots, or null. */
function resolveRequest(urlPath) {
  const roots = {
    "/three/": path.join(webDir, "node_modules/three"),
    "/render/": here,
    "/files/": repoDir,
  };
  for (const [prefix, root] of Object.entries(roots)) {
    if (!urlPath.startsWith(prefix)) continue;
    const file = path.resolve(root, "." + decodeURIComponent(urlPath.slice(prefix.length - 1)));
    return file.startsWith(root + path.sep) ? file : null;
  }
  return null;
}

function startServer() {
  const server = http.createServer((req, res) => {
    const urlPath = new URL(req.url, "http://127.0.0.1").pathname;
    if (urlPath === "/") {
      res.writeHead(200, { "content-type": "text/html" });
      res.end(PAGE);
      return;
    }
    const file = resolveRequest(urlPath);
    if (!file || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { "content-type": TYPES[path.extname(file)] ?? "application/octet-stream" });
    fs.createReadStream(file).pipe(res);
  });
  return new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(server)));
}

/** Opens the renderer page; call close() when done. */
export async function openStage() {
  const server = await startServer();
  const origin = `http://127.0.0.1:${server.address().port}`;
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "vellicor-render-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless",
      "--no-sandbox",
      "--disable-gpu",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
      "--no-first-run",
    ],
  });
  const page = context.pages()[0] ?? (await context.newPage());
  const errors = [];
  page.on("pageerror", (error) => errors.push(String(error)));
  await page.goto(`${origin}/`);
  await page.waitForFunction(() => globalThis.stageReady === true, null, { timeout: 30000 });
  return {
    /** Renders one job; model paths are relative to the repository root. */
    async render(job) {
      const withUrls = {
        ...job,
        models: job.models.map((m) => ({ ...m, url: `${origin}/files/${m.file}` })),
      };
      const data = await page.evaluate((j) => globalThis.renderJob(j), withUrls);
      if (errors.length > 0) throw new Error(errors.join("\n"));
      return Buffer.from(data.slice(data.indexOf(",") + 1), "base64");
    },
    /** Loads one model (path relative to the repository root) with three.js's glTF loader. */
    async inspect(file) {
      const result = await page.evaluate(
        (url) => globalThis.inspectModel(url),
        `${origin}/files/${file}`,
      );
      if (errors.length > 0) throw new Error(errors.join("\n"));
      return result;
    },
    async close() {
      await context.close();
      server.close();
      fs.rmSync(profile, { recursive: true, force: true });
    },
  };
}
