import { defineConfig } from "vitest/config";
import react from "@vitejs/plugin-react";
import { fileURLToPath } from "node:url";

// Two library chunks that both windows preload: React with the store library, and React DOM
// with three.js and its React renderer. The display window's own code stays a lazy chunk.
const vendorPackages = /[\\/]node_modules[\\/](react|scheduler|zustand|use-sync-external-store)[\\/]/;

function libraryChunk(id: string): string | undefined {
  if (!id.includes("node_modules")) return undefined;
  return vendorPackages.test(id) ? "vendor" : "three";
}

const officialAssetHost = process.env.KESTU_OFFICIAL_ASSET_HOST ?? "assets.vellicor.app";

export default defineConfig({
  plugins: [react()],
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
  },
});
