// Runs the page tests against the built page. Builds it first when a source is newer than the
// build, and builds the variants some tests need (the same page with one module replaced).
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync } from "node:fs";
import os from "node:os";
import path from "node:path";
import { build } from "vite";
import { distDir, variantsDir, webDir } from "./harness.mjs";

const sources = [
  "src",
  "public",
  "index.html",
  "vite.config.ts",
  "tailwind.config.ts",
  "postcss.config.js",
  "package-lock.json",
];

function newestMtime(entry) {
  if (!existsSync(entry)) return 0;
  const info = statSync(entry);
  if (!info.isDirectory()) return info.mtimeMs;
  let newest = info.mtimeMs;
  for (const name of readdirSync(entry))
    newest = Math.max(newest, newestMtime(path.join(entry, name)));
  return newest;
}

const sourceTime = Math.max(...sources.map((s) => newestMtime(path.join(webDir, s))));
// A build is fresh when its page is newer than every source (whoever built it).
const pageOf = (dir) => path.join(dir, "index.html");
const fresh = (dir) => existsSync(pageOf(dir)) && statSync(pageOf(dir)).mtimeMs >= sourceTime;

async function buildPage(outDir, plugins = []) {
  if (fresh(outDir)) return;
  await build({
    root: webDir,
    configFile: path.join(webDir, "vite.config.ts"),
    logLevel: "warn",
    build: { outDir, emptyOutDir: true },
    plugins,
  });
}

// Replaces the control panel with one whose render throws.
const throwingPanel = {
  name: "kestu-throwing-panel",
  enforce: "pre",
  load(id) {
    if (!/[\\/]src[\\/]panel[\\/]ControlPanel\.tsx$/.test(id)) return null;
    return 'export function ControlPanel() { throw new Error("control panel failed to render"); }';
  },
};

// Replaces the control panel with the custom figures page alone, so its test does not depend on
// the rest of the panel.
const customFiguresPanel = {
  name: "kestu-custom-figures-panel",
  enforce: "pre",
  load(id) {
    if (!/[\\/]src[\\/]panel[\\/]ControlPanel\.tsx$/.test(id)) return null;
    return [
      'import { createElement } from "react";',
      'import { CustomFiguresPage } from "./customFigures/CustomFiguresPage";',
      "const shown = (name) => () => document.body.setAttribute(`data-${name}`, 'yes');",
      "export function ControlPanel() {",
      '  return createElement("main", { className: "p-6" }, createElement(CustomFiguresPage, {',
      '    onShowDisplay: shown("show-display"),',
      '    onOpenTutorials: shown("open-tutorials"),',
      "  }));",
      "}",
    ].join("\n");
  },
};

if (!process.env.KESTU_PAGES_DIST) await buildPage(distDir);
await buildPage(path.join(variantsDir, "throwing-panel"), [throwingPanel]);
await buildPage(path.join(variantsDir, "custom-figures-page"), [customFiguresPanel]);

// Arguments naming test files run those files only; the others go to node's test runner.
const here = path.join(webDir, "tests/pages");
const args = process.argv.slice(2);
const named = args.filter((arg) => arg.endsWith(".test.mjs"));
const files = named.length
  ? named
  : readdirSync(here)
      .filter((name) => name.endsWith(".test.mjs"))
      .map((name) => path.join(here, name));
if (files.length === 0) {
  console.error("page tests: no test file found");
  process.exit(1);
}
// A second reporter writes TAP to a file whose counts tell whether any test ran at all: a run
// whose filters left nothing to run fails instead of passing empty.
const tap = path.join(mkdtempSync(path.join(os.tmpdir(), "kestu-pages-")), "report.tap");
const result = spawnSync(
  process.execPath,
  [
    "--test",
    "--test-concurrency=1",
    "--test-reporter=spec",
    "--test-reporter-destination=stdout",
    "--test-reporter=tap",
    `--test-reporter-destination=${tap}`,
    ...args.filter((arg) => !named.includes(arg)),
    ...files,
  ],
  { stdio: "inherit", cwd: webDir },
);
const report = existsSync(tap) ? readFileSync(tap, "utf8") : "";
rmSync(path.dirname(tap), { recursive: true, force: true });
const passed = Number(/^# pass (\d+)$/m.exec(report)?.[1] ?? 0);
if (result.status === 0 && passed === 0) {
  console.error("page tests: no test ran");
  process.exit(1);
}
process.exit(result.status ?? 1);
