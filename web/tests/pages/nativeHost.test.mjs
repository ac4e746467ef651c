// The harness's route to a native host: calls go out as lines, answers and deliveries come back.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { mkdtemp, rm } from "node:fs/promises";
import os from "node:os";
import path from "node:path";
import { after, before, describe } from "node:test";
import { Harness, test, webDir } from "./harness.mjs";
import { NativeHost } from "./nativeHost.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

// Calls the host through the page's own message handler and waits for the channel delivery.
async function subscribeFromPage(page) {
  return page.evaluate(async () => {
    const deliver = window.__KESTU_IPC__.deliver;
    const delivered = new Promise((resolve) => {
      // The page's own watcher subscribes too; this waits for the test's channel only.
      window.__KESTU_IPC__.deliver = (id, message) => {
        deliver(id, message);
        if (id === 77) resolve({ id, message });
      };
    });
    const post = (cmd, args) => window.webkit.messageHandlers.ipc.postMessage({ cmd, args });
    const listener = JSON.parse(
      await post("plugin:event|listen", { event: "custom-figures-changed", handler: 77 }),
    );
    const refused = await post("no_such_command", {}).then(
      () => null,
      (error) => error.message,
    );
    return { listener, refused, delivered: await delivered };
  });
}

describe("native host bridge", () => {
  test("routes calls, answers, refusals and deliveries for each window", async () => {
    const host = new NativeHost(process.execPath, [
      path.join(webDir, "tests/pages/fixtures/fake-host.mjs"),
    ]);
    const opened = [];
    try {
      for (const label of ["main", "pet"]) {
        opened.push(await harness.open(`/${label}`, { label, host }));
      }
      for (const [index, label] of ["main", "pet"].entries()) {
        const result = await subscribeFromPage(opened[index].page);
        assert.equal(result.refused, "Command no_such_command not found");
        assert.deepEqual(result.delivered, {
          id: 77,
          message: {
            event: "custom-figures-changed",
            id: result.listener,
            payload: { window: label },
          },
        });
      }
    } finally {
      for (const { context } of opened) await context.close();
      await host.stop();
    }
  });
});

// The headless App behind the same protocol, once it is built.
const realHost =
  process.env.KESTU_TEST_HOST ??
  ["build/kestu-test-host", "build/src/main/kestu-test-host"]
    .map((p) => path.resolve(webDir, "..", p))
    .find((p) => existsSync(p));

describe("real native host", { skip: realHost ? false : "no native test host built" }, () => {
  let dataDir;
  let host;
  before(async () => {
    dataDir = await mkdtemp(path.join(os.tmpdir(), "kestu-host-data-"));
    host = new NativeHost(realHost, [], { XDG_DATA_HOME: dataDir });
  });
  after(async () => {
    await host?.stop();
    await rm(dataDir, { recursive: true, force: true });
  });

  test("the control panel reaches real commands and the display window is refused dialogs", async () => {
    const main = await harness.open("/main", { label: "main", host });
    const pet = await harness.open("/pet", { label: "pet", host });
    try {
      const post = (page, cmd, args) =>
        page.evaluate(
          ([c, a]) =>
            window.webkit.messageHandlers.ipc.postMessage({ cmd: c, args: a }).then(
              (ok) => ({ ok: JSON.parse(ok) }),
              (error) => ({ err: error.message }),
            ),
          [cmd, args],
        );
      // the panel saves its settings as it starts, so ask for something it leaves alone
      assert.deepEqual(await post(main.page, "list_custom_figures", {}), { ok: [] });
      assert.deepEqual(await post(pet.page, "plugin:dialog|open", { options: {} }), {
        err: "Command plugin:dialog|open not allowed by ACL",
      });
    } finally {
      await main.context.close();
      await pet.context.close();
    }
  });
});
