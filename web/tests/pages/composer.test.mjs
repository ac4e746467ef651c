// The control panel's home tab in Chromium: a theme click rearranges the showcase, the tiles and the
// count follow, and the change is saved for the display window.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, test, waitUntil } from "./harness.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

const kestu = ["kestu1", "kestu2", "kestu4", "kestu5", "kestu6", "kestu7"];

// A host with an English settings file; the last saved settings are kept.
function panelHost() {
  const host = { saved: null };
  host.answer = ({ cmd, args }) => {
    switch (cmd) {
      case "load_app_settings":
        return { ok: host.saved ?? { language: "en" } };
      case "save_app_settings":
        host.saved = args.settings;
        return { ok: null };
      case "list_custom_figures":
        return { ok: [] };
      case "plugin:event|listen":
        return { ok: 1 };
      case "show_pet_window":
        return { ok: { visible: true } };
      default:
        return { err: `Command ${cmd} not found` };
    }
  };
  return host;
}

describe("showcase composer", () => {
  test("a theme replaces the chosen tiles and the count, and is saved", async () => {
    const host = panelHost();
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: host.answer,
    });
    try {
      await page.getByRole("heading", { name: "Showcase Builder" }).waitFor();
      const tile = (name) => page.getByRole("button", { name, exact: true });
      const pressed = async (name) => (await tile(name).getAttribute("aria-pressed")) === "true";
      await page.getByText(/^6 figures selected;/).waitFor();
      assert.equal(await pressed("Orange Star Astronaut"), true);
      assert.equal(await pressed("Lantern Keeper · Ink"), false);

      // The poll's first read always reloads the store (boot, poll and reload: three reads).
      const loads = () =>
        log.entries.filter((e) => e.type === "resolved" && e.cmd === "load_app_settings").length;
      await waitUntil(() => loads() >= 3, "the settings poll's first reload");

      await page.getByRole("button", { name: "Mini Gallery" }).click();
      await page.waitForFunction(
        () =>
          document
            .querySelector('button[title="Lantern Keeper · Ink"]')
            ?.getAttribute("aria-pressed") === "true",
      );
      assert.equal(await pressed("Orange Star Astronaut"), false);

      // The settings poll reloads the store once it sees the theme's save in the file (one read by
      // the poll, one by the reload); a click made before that reload would be replaced by it, so the
      // next click waits for the poll's following read, a second later.
      await waitUntil(() => host.saved?.themeId === "mini-gallery", "the theme to be saved");
      const saveCall = log.calls("save_app_settings").at(-1).seq;
      const loadsAfterSave = () =>
        log.entries.filter(
          (e) => e.type === "resolved" && e.cmd === "load_app_settings" && e.call > saveCall,
        ).length;
      await waitUntil(() => loadsAfterSave() >= 3, "the settings poll to read the saved theme");

      await tile("Lantern Keeper · Amber").click();
      await page.getByText(/^5 figures selected;/).waitFor();
      assert.equal(await pressed("Lantern Keeper · Amber"), false);

      // The store saves half a second after the last change.
      await waitUntil(() => host.saved?.showcasePetIds?.length === 5, "the showcase to be saved");
      assert.deepEqual(
        host.saved.showcasePetIds,
        kestu.filter((id) => id !== "kestu6"),
      );
      assert.equal(host.saved.themeId, "mini-gallery");
      assert.equal(host.saved.displayMode, "showcase");
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror"),
        [],
      );
    } finally {
      await context.close();
    }
  });
});
