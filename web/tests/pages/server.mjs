// A small static server for the built page on 127.0.0.1. It answers a request the way the
// shell serves its embedded assets: the path itself, then path + ".html", then
// path + "/index.html", then the page.
import { createServer } from "node:http";
import { readFile, stat } from "node:fs/promises";
import path from "node:path";

const MIME = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".mjs": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".json": "application/json",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".jpg": "image/jpeg",
  ".webp": "image/webp",
  ".glb": "model/gltf-binary",
  ".mp3": "audio/mpeg",
  ".wasm": "application/wasm",
};

// The page's content security policy, with this server's origin standing in for the app's.
const CSP = [
  "default-src 'self'",
  "img-src 'self' blob: asset: https://asset.localhost",
  "media-src 'self' blob: asset: http://asset.localhost https://asset.localhost",
  "script-src 'self' 'unsafe-inline' 'wasm-unsafe-eval'",
  "worker-src 'self' blob:",
  "style-src 'self' 'unsafe-inline'",
  "connect-src 'self' blob: https: http://127.0.0.1:* http://localhost:* https://127.0.0.1:* " +
    "https://localhost:* ws://127.0.0.1:* ws://localhost:* asset: http://asset.localhost https://asset.localhost",
].join("; ");

async function isFile(file) {
  try {
    return (await stat(file)).isFile();
  } catch {
    return false;
  }
}

// The file that answers a request path, never one outside root.
export async function resolveAsset(root, requestPath) {
  let relative;
  try {
    relative = decodeURIComponent(requestPath).replace(/^\/+/, "");
  } catch {
    relative = "";
  }
  const candidates =
    relative === "" ? [] : [relative, `${relative}.html`, `${relative}/index.html`];
  for (const candidate of [...candidates, "index.html"]) {
    const file = path.resolve(root, candidate);
    if (file !== root && !file.startsWith(root + path.sep)) continue;
    if (await isFile(file)) return file;
  }
  return null;
}

export async function startServer(rootDir) {
  const root = path.resolve(rootDir);
  const server = createServer(async (request, response) => {
    const url = new URL(request.url ?? "/", "http://127.0.0.1");
    const file = await resolveAsset(root, url.pathname);
    if (!file) {
      response.writeHead(404).end();
      return;
    }
    const type = MIME[path.extname(file)] ?? "application/octet-stream";
    const headers = { "Content-Type": type, "Cache-Control": "no-store" };
    if (type.startsWith("text/html")) headers["Content-Security-Policy"] = CSP;
    response.writeHead(200, headers).end(await readFile(file));
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  const { port } = server.address();
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise((resolve) => server.close(resolve)),
  };
}
