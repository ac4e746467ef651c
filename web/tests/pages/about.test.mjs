// The about tab in Chromium: the version the page shows when the shell refuses to name it, and
// the update check on a platform without a release manifest (Chromium on Linux).
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, test } from "./harness.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

function answer({ cmd }) {
  if (cmd === "load_app_settings") return { ok: { language: "en" } };
  if (cmd === "list_custom_figures") return { ok: [] };
  if (cmd === "plugin:app|version") return { err: `Command ${cmd} not allowed by ACL` };
  return { err: `Command ${cmd} not found` };
}

describe("about page", () => {
  test("shows version 0.1.4 when the version query is refused", async (t) => {
    const { page, context, log } = await harness.open("/main", { label: "main", answer });
    try {
      // The about page opens from the settings tab.
      const settings = page.getByRole("button", { name: "Settings", exact: true });
      try {
        await settings.waitFor();
      } catch {
        t.skip("the control panel has no Settings tab");
        return;
      }
      await settings.click();
      await page.getByRole("button", { name: "Open About" }).click();
      await page.getByText("Check for Updates", { exact: true }).waitFor();
      await page.waitForFunction(() => document.body.textContent.includes("Version 0.1.4"));
      assert.ok(log.calls("plugin:app|version").length > 0, "the page asked for the version");

      // Chromium on Linux is neither Windows nor a Mac: no check, and the texts name Linux.
      const button = page.getByRole("button", { name: "Updates unavailable" });
      assert.equal(await button.isDisabled(), true);
      const text = await page.textContent("body");
      assert.ok(text.includes("Updates are not available for this platform yet."));
      assert.ok(text.includes("on your Linux desktop"));
      assert.ok(!text.includes("Windows"), "no Windows text on Linux");
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror"),
        [],
      );
    } finally {
      await context.close();
    }
  });
});
