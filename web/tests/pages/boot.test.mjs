// The page boot in Chromium: window kind, loading order, error screen.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, settledWindowKind, test, waitUntil } from "./harness.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

describe("window kind", () => {
  const cases = [
    { name: "path /MAIN in capitals", path: "/MAIN", label: "pet", kind: "main" },
    { name: "path /main/ with label main-2", path: "/main/", label: "main-2", kind: "main" },
    { name: "a plain browser at /", path: "/", label: null, answer: null, kind: "pet" },
    { name: "label Main at /", path: "/", label: "Main", kind: "pet" },
    { name: "path /pet with label main", path: "/pet", label: "main", kind: "pet" },
  ];
  for (const { name, path: pagePath, kind, ...options } of cases) {
    test(`${name} runs as ${kind}`, async () => {
      const { page, context, log } = await harness.open(pagePath, options);
      try {
        assert.equal(await settledWindowKind(page), kind);
        assert.deepEqual(
          log.console.filter((m) => m.type === "pageerror"),
          [],
        );
      } finally {
        await context.close();
      }
    });
  }

  test("a window without a readable label logs it and runs as the display window", async () => {
    // A handler but no label: the host's init script did not run.
    const { page, context, log } = await harness.open("/", { label: null });
    try {
      assert.equal(await settledWindowKind(page), "pet");
      assert.ok(
        log.console.some(
          (m) =>
            m.type === "error" &&
            m.text.startsWith("[KESTU Desktop] Failed to detect window label"),
        ),
      );
    } finally {
      await context.close();
    }
  });
});

describe("loading view", () => {
  // Notes every time the panel's loading text enters the page, however briefly it stays.
  const watchPanelText = (page) =>
    page.addInitScript(() => {
      window.__panelTextSeen = 0;
      const text = "正在加载控制面板";
      new window.MutationObserver((records) => {
        for (const record of records) {
          const nodes = record.type === "characterData" ? [record.target] : record.addedNodes;
          for (const node of nodes) if (node.textContent?.includes(text)) window.__panelTextSeen++;
        }
      }).observe(document, { childList: true, subtree: true, characterData: true });
      const sample = () => {
        if (document.getElementById("root")?.textContent?.includes(text)) window.__panelTextSeen++;
        window.requestAnimationFrame(sample);
      };
      window.requestAnimationFrame(sample);
    });
  // The label is read only when the path does not tell; its first read keeps the page busy.
  const slowLabel = (page) =>
    page.addInitScript(() => {
      let first = true;
      Object.defineProperty(window, "__KESTU_WINDOW_LABEL__", {
        configurable: true,
        get() {
          const until = performance.now() + (first ? 500 : 0);
          first = false;
          while (performance.now() < until);
          return "pet";
        },
      });
    });

  const cases = [
    { name: "the display window at /pet", path: "/pet", label: "pet", kind: "pet", seen: false },
    {
      name: "a window at / with a slow label pet",
      path: "/",
      slow: true,
      kind: "pet",
      seen: false,
    },
    { name: "the control panel at /main", path: "/main", label: "main", kind: "main", seen: true },
  ];
  for (const { name, path: pagePath, label = null, slow = false, kind, seen } of cases) {
    test(`${name} ${seen ? "shows" : "never shows"} the panel's loading text`, async () => {
      const { page, context, log } = await harness.open(pagePath, {
        label,
        answer: ({ cmd }) => (cmd === "list_custom_figures" ? { ok: [] } : { ok: null }),
        viewport: { width: 288, height: 360 },
        prepare: async (p) => {
          await watchPanelText(p);
          if (slow) await slowLabel(p);
        },
      });
      try {
        assert.equal(await settledWindowKind(page), kind);
        assert.equal((await page.evaluate(() => window.__panelTextSeen)) > 0, seen);
        assert.deepEqual(
          log.console.filter((m) => m.type === "pageerror"),
          [],
        );
      } finally {
        await context.close();
      }
    });
  }
});

describe("control panel error screen", () => {
  let origin;
  before(async () => {
    // The same page built with a control panel whose render throws (see run.mjs).
    origin = await harness.serveVariant("throwing-panel");
  });

  test("replaces the panel, logs the error and reloads the page from its button", async () => {
    const { page, context, log } = await harness.open("/main", { label: "main", origin });
    try {
      await page.getByRole("heading", { name: "出错了" }).waitFor();
      await page.getByText("控制面板加载失败，请尝试重启应用。").waitFor();
      await page.getByText("control panel failed to render").waitFor();
      assert.ok(
        log.console.some(
          (m) => m.type === "error" && m.text.startsWith("[KESTU Desktop] Main window error"),
        ),
      );

      // The boot ran once: the settings load follows the watcher's start.
      await waitUntil(() => log.calls("load_app_settings").length === 1);
      const documentsBefore = log.requests.filter((p) => p === "/main").length;
      await Promise.all([
        page.waitForEvent("load"),
        page.getByRole("button", { name: "重新加载" }).click(),
      ]);
      assert.equal(log.requests.filter((p) => p === "/main").length, documentsBefore + 1);
      await waitUntil(() => log.calls("load_app_settings").length === 2);
      // The whole boot runs again and fails the same way.
      await page.getByRole("heading", { name: "出错了" }).waitFor();
    } finally {
      await context.close();
    }
  });
});

describe("boot loads", () => {
  test("the settings load starts only after the watcher's first load and subscription settled", async () => {
    let releaseList;
    const listHeld = new Promise((resolve) => {
      releaseList = resolve;
    });
    const answer = async ({ cmd }) => {
      if (cmd === "list_custom_figures") {
        await listHeld;
        return { err: "custom figure store unreadable" };
      }
      if (cmd === "plugin:event|listen") return { err: `Command ${cmd} not allowed by ACL` };
      return { ok: null };
    };
    // With a local copy of the settings the early figure load does not read the settings file,
    // so every read seen here is the boot's own.
    const prepare = (page) =>
      page.addInitScript(() => window.localStorage.setItem("kestu_pet_settings", "{}"));
    const { context, log } = await harness.open("/pet", { label: "pet", answer, prepare });
    try {
      // The list is released as soon as it is asked for: the settings poll's own first read comes
      // a second after mounting, and only the boot's read may follow the list's answer here.
      const firstList = () => log.calls("list_custom_figures")[0];
      await waitUntil(() => firstList() !== undefined);
      releaseList();
      await waitUntil(() => log.calls("load_app_settings").length > 0);
      const answered = (cmd) => log.entries.find((e) => e.type !== "call" && e.cmd === cmd)?.seq;
      const settingsCall = log.calls("load_app_settings")[0].seq;
      assert.ok(answered("list_custom_figures") < settingsCall, "settings loaded before the list");
      assert.ok(
        answered("plugin:event|listen") < settingsCall,
        "settings loaded before the subscription",
      );
    } finally {
      await context.close();
    }
  });
});
