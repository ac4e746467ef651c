import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";
import { copyFileSync, mkdirSync } from "node:fs";
import type { Plugin } from "vite";

// three's own Draco decoder, served from the embedded assets under /draco/ (never a CDN).
function dracoDecoder(): Plugin {
  const source = fileURLToPath(new URL("./node_modules/three/examples/jsm/libs/draco/gltf/", import.meta.url));
  const files = ["draco_decoder.wasm", "draco_wasm_wrapper.js"];
  return {
    name: "kestu-draco-decoder",
    writeBundle(options) {
      const target = `${options.dir ?? "dist"}/draco`;
      mkdirSync(target, { recursive: true });
      for (const file of files) copyFileSync(source + file, `${target}/${file}`);
    },
  };
}

// Two library chunks. "vendor", which every page loads: React, React DOM and the store library,
// with Vite's loader of lazy chunks. "three": three.js, its React renderer and the rest, which only
// the lazy chunks of the display window and the import wizard's preview import, so the control
// panel never fetches, compiles or runs it.
const vendorPackages =
  /[\\/]node_modules[\\/](react|react-dom|scheduler|zustand|use-sync-external-store)[\\/]/;

function libraryChunk(id: string): string | undefined {
  if (id.includes("vite/preload-helper")) return "vendor";
  if (!id.includes("node_modules")) return undefined;
  return vendorPackages.test(id) ? "vendor" : "three";
}

const officialAssetHost = process.env.KESTU_OFFICIAL_ASSET_HOST ?? "assets.vellicor.app";

export default defineConfig({
  plugins: [react(), dracoDecoder()],
  resolve: { alias: { "@": fileURLToPath(new URL("./src", import.meta.url)) } },
  define: { __OFFICIAL_ASSET_HOST__: JSON.stringify(officialAssetHost) },
  build: {
    outDir: "dist",
    emptyOutDir: true,
    chunkSizeWarningLimit: 4096,
    rollupOptions: { output: { manualChunks: libraryChunk } },
  },
  server: { port: 5173, strictPort: true },
  test: {
    include: ["src/**/*.test.{ts,tsx}", "tools/**/*.test.{ts,mjs}"],
    environment: "node",
    // The machine running the suite is shared; a slow first render is no failure.
    testTimeout: 30000,
  },
});
