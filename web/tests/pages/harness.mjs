// Page-test harness: Debian's Chromium driven by playwright-core, loading the built page from
// a local static server, with the host's message handler supplied by the test.
import { mkdir, mkdtemp, rm, writeFile } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { test as nodeTest } from "node:test";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { startServer } from "./server.mjs";

export const webDir = path.resolve(path.dirname(fileURLToPath(import.meta.url)), "../..");
export const distDir = process.env.KESTU_PAGES_DIST ?? path.join(webDir, "dist");
export const variantsDir = path.join(webDir, "tests/pages/output/variants");
// A failing test keeps what its pages showed and logged here, in a folder of its own.
export const failuresDir = path.join(webDir, "tests/pages/output/failures");

const CHROMIUM = process.env.KESTU_CHROMIUM ?? "/usr/bin/chromium";
const FLAGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
  "--no-first-run",
];

// Runs in the page before its scripts: the window label the host's init script would define,
// and a message handler that forwards each call to the test.
function pageInitScript({ label, bridge }) {
  if (label !== null) window.__KESTU_WINDOW_LABEL__ = label;
  if (!bridge) return;
  const postMessage = (message) =>
    window.__kestuHarnessInvoke(JSON.stringify(message)).then((answer) => {
      // WebKit rejects a reply's promise with an Error carrying the host's text.
      if ("err" in answer) throw new Error(answer.err);
      return answer.ok;
    });
  window.webkit = { messageHandlers: { ipc: { postMessage } } };
}

/** The bound of a wait for the page (ms): it only matters when something is broken. */
export const pageWaitLimit = 300000;
export class Harness {
  browser;
  server;
  #profile;
  #extraServers = [];

  // One browser for the run, on a fresh profile; the built page is served at `origin`.
  static async start() {
    const harness = new Harness();
    harness.#profile = await mkdtemp(path.join(os.tmpdir(), "kestu-pages-"));
    harness.server = await startServer(distDir);
    // launch() starts Chromium on a fresh temporary profile (its own --user-data-dir) and adds
    // --headless itself; HOME points at a scratch folder so nothing lands in the user's.
    harness.browser = await chromium.launch({
      executablePath: CHROMIUM,
      headless: true,
      args: FLAGS.filter((flag) => flag !== "--headless"),
      env: { ...process.env, HOME: harness.#profile },
    });
    return harness;
  }

  get origin() {
    return this.server.origin;
  }

  // Serves a variant of the page that run.mjs built (tests/pages/output/variants/<name>).
  async serveVariant(name) {
    const server = await startServer(path.join(variantsDir, name));
    this.#extraServers.push(server);
    return server.origin;
  }

  async close() {
    await this.browser?.close();
    for (const server of [this.server, ...this.#extraServers]) await server?.close();
    if (this.#profile) await rm(this.#profile, { recursive: true, force: true });
  }

  /**
   * Opens `pagePath` in a fresh browser context as the window `label` (null: the host defines
   * none). `answer(call)` answers the page's calls: {ok: value} (sent as JSON text), {err: text},
   * or a promise of either; `answer: null` leaves the page without a message handler, as in an
   * ordinary browser. `host` (a NativeHost) answers instead of `answer`. `origin` picks a variant.
   * `viewport` sizes the window; `prepare(page)` runs before the page loads. `context` opens the
   * page beside others in a context already open (they share local storage, as both windows do).
   */
  async open(
    pagePath,
    {
      label = null,
      answer = defaultAnswer,
      host = null,
      origin = this.origin,
      viewport = { width: 1200, height: 800 },
      prepare = null,
      context: shared = null,
    } = {},
  ) {
    const context = shared ?? (await this.browser.newContext({ viewport }));
    const page = await context.newPage();
    // Waits on the page only fail when it is broken: a busy machine with two cores is slow.
    page.setDefaultTimeout(pageWaitLimit);
    if (shared) await page.setViewportSize(viewport);
    const log = new PageLog(page);
    // What the page showed and logged as the test closes it, kept should the test fail.
    const close = context.close.bind(context);
    context.close = async (...args) => {
      await keepEvidence(page, `${label ?? "page"}${pagePath.replaceAll("/", "-")}`, log);
      return close(...args);
    };
    const bridge = host !== null || answer !== null;
    if (bridge) {
      await page.exposeFunction("__kestuHarnessInvoke", async (text) => {
        const { cmd, args } = JSON.parse(text);
        const entry = log.record({ type: "call", cmd, args });
        let result;
        if (host) {
          result = await host.call(label, cmd, args);
        } else {
          const scripted = await answer({ cmd, args, label });
          result =
            "err" in scripted ? { err: scripted.err } : { ok: JSON.stringify(scripted.ok ?? null) };
        }
        log.record({ type: "err" in result ? "rejected" : "resolved", cmd, call: entry.seq });
        return result;
      });
    }
    if (host) {
      let queue = Promise.resolve();
      host.onScript(label, (script) => {
        queue = queue
          .then(() => page.evaluate(script))
          .catch((error) => log.record({ type: "script-error", error: String(error) }));
      });
    }
    await page.addInitScript(pageInitScript, { label, bridge });
    // `prepare(page)` runs before the page loads (routes, further init scripts).
    if (prepare) await prepare(page);
    await page.goto(origin + pagePath);
    return { page, context, log };
  }
}

// Scripted default: the app's commands are unknown, as on a host without them.
function defaultAnswer({ cmd }) {
  return { err: `Command ${cmd} not found` };
}

// What a page did: calls to the host and their answers in order, console entries, requests.
export class PageLog {
  entries = [];
  console = [];
  requests = [];
  urls = [];
  #seq = 0;

  constructor(page) {
    page.on("console", (message) =>
      this.console.push({ type: message.type(), text: message.text() }),
    );
    page.on("pageerror", (error) => this.console.push({ type: "pageerror", text: String(error) }));
    page.on("request", (request) => {
      this.urls.push(request.url());
      this.requests.push(new URL(request.url()).pathname);
    });
  }

  record(entry) {
    const full = { seq: ++this.#seq, ...entry };
    this.entries.push(full);
    return full;
  }

  calls(cmd) {
    return this.entries.filter((e) => e.type === "call" && (cmd === undefined || e.cmd === cmd));
  }
}

// Waits until the page has replaced its loading screen and answers which window it became:
// the display window loads its own chunk, the control panel never does.
export async function settledWindowKind(page) {
  await page.waitForFunction(() => {
    const root = document.getElementById("root");
    return (
      root !== null && root.childElementCount > 0 && !root.textContent.includes("正在加载控制面板")
    );
  });
  const loadedDisplayChunk = await page.evaluate(() =>
    performance
      .getEntriesByType("resource")
      .some((e) => /\/assets\/DisplayWindowApp-[^/]*\.js$/.test(e.name)),
  );
  return loadedDisplayChunk ? "pet" : "main";
}

/**
 * Polls `condition` (a test-side check, such as the host's log, or a promise of one) until it
 * holds, for at most `timeout` milliseconds.
 */
export async function waitUntil(condition, what = "the condition", timeout = pageWaitLimit) {
  const end = Date.now() + timeout;
  while (!(await condition())) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 10));
  }
}

// What the pages of the running test showed and logged: [{name, png, log}].
let evidence = [];

/**
 * Keeps a screenshot of the page (and, given, its log) for the running test, to be written out
 * should the test fail. The harness keeps each page as the test closes it; a test may keep more.
 */
export async function keepEvidence(page, name, log = null) {
  const png = await page.screenshot({ timeout: 10000 }).catch(() => null);
  evidence.push({ name: `${evidence.length + 1}-${name}`, png, log });
}

const slug = (text) =>
  text
    .replace(/[^\p{L}\p{N}]+/gu, "-")
    .replace(/^-|-$/g, "")
    .slice(0, 80);

/** Where a failing test of this file keeps its evidence (the file's name, then the test's). */
function failureFolder(testName) {
  const file = path.basename(process.argv[1] ?? "pages", ".mjs").replace(/\.test$/, "");
  return path.join(failuresDir, file, slug(testName));
}

async function writeEvidence(folder, error) {
  await mkdir(folder, { recursive: true });
  await writeFile(path.join(folder, "error.txt"), `${error?.stack ?? error}\n`);
  for (const { name, png, log } of evidence) {
    if (png) await writeFile(path.join(folder, `${name}.png`), png);
    if (!log) continue;
    const lines = log.console.map((entry) => `[${entry.type}] ${entry.text}`);
    await writeFile(path.join(folder, `${name}.console.txt`), lines.join("\n") + "\n");
    await writeFile(path.join(folder, `${name}.host.json`), JSON.stringify(log.entries, null, 1));
    await writeFile(path.join(folder, `${name}.requests.txt`), log.urls.join("\n") + "\n");
  }
}

/**
 * node:test's test, which on failure keeps the screenshots and logs (page console and errors, the
 * calls to the host, the requests) of the test's pages in a folder it names.
 */
export function test(name, ...rest) {
  const body = rest.pop();
  return nodeTest(name, ...rest, async (t) => {
    const folder = failureFolder(name);
    await rm(folder, { recursive: true, force: true });
    evidence = [];
    try {
      await body(t);
    } catch (error) {
      await writeEvidence(folder, error).catch((e) => t.diagnostic(`evidence not kept: ${e}`));
      t.diagnostic(`screenshots and logs kept in ${folder}`);
      console.error(`${name}: screenshots and logs kept in ${folder}`);
      throw error;
    } finally {
      evidence = [];
    }
  });
}
