// The figure library in the control panel, in Chromium: its series sections, the series bar
// following the scroll, and downloads answered by a scripted host over a progress channel.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, test, waitUntil } from "./harness.mjs";
import { libraryHost } from "./panelHost.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

const figureCard = (page, id) => page.locator(`[data-figure-id="${id}"]`);

async function openLibrary(host) {
  const opened = await harness.open("/main", { label: "main", answer: host.answer });
  host.state.page = opened.page;
  await opened.page.getByRole("button", { name: "Library", exact: true }).click();
  await opened.page.locator("#figure-series-kestu").waitFor();
  return opened;
}

describe("library page", () => {
  test("lists the series in order and the series bar follows the scroll", async () => {
    const host = libraryHost();
    const { page, context, log } = await openLibrary(host);
    try {
      const sections = await page
        .locator("main section[data-series-id]")
        .evaluateAll((nodes) => nodes.map((node) => node.id));
      assert.deepEqual(sections, [
        "figure-series-kestu",
        "figure-series-zibbo",
        "figure-series-vorrith",
        "figure-series-nimbrelFolk",
      ]);
      const barButton = (title) => page.locator("button[aria-pressed]", { hasText: title });
      await page.waitForFunction(() => document.querySelectorAll("[data-availability]").length > 0);
      assert.equal(await barButton("KESTU Series").getAttribute("aria-pressed"), "true");

      // Bring the vorrith section's top to the scroll area's top: it has passed the reading line.
      await page.evaluate(() => {
        const main = document.querySelector("main");
        const section = document.getElementById("figure-series-vorrith");
        main.scrollTop += section.getBoundingClientRect().top - main.getBoundingClientRect().top;
      });
      // The quick switches are pressed buttons too; the series bar's entry carries the title.
      await page.waitForFunction(() =>
        [...document.querySelectorAll('button[aria-pressed="true"]')].some((button) =>
          button.textContent?.includes("Vorrith"),
        ),
      );
      assert.equal(await barButton("KESTU Series").getAttribute("aria-pressed"), "false");
      assert.equal(log.calls("list_cached_models").length, 1);
    } finally {
      await context.close();
    }
  });

  test("downloads a figure with progress, then shows it from its local path", async () => {
    const host = libraryHost();
    const { page, context, log } = await openLibrary(host);
    try {
      const card = figureCard(page, "vorrith-01");
      await card.getByRole("button", { name: "Download" }).click();
      const download = await host.state.download("vorrith-01");
      assert.equal(download.args.petId, "vorrith-01");
      assert.match(download.args.url, /^https:\/\/[^/]+\/static\/pets\/vorrith-01\/model\.glb$/);
      assert.match(download.args.onProgress, /^__CHANNEL__:\d+$/);

      await download.progress(12.4);
      await card.getByRole("button", { name: "Downloading 12%" }).waitFor();
      await download.progress(87.6);
      const running = card.getByRole("button", { name: "Downloading 88%" });
      await running.waitFor();
      assert.equal(await running.isDisabled(), true);

      download.answer({ ok: "/data/models/vorrith-01/model.glb" });
      const show = card.getByRole("button", { name: "Show" });
      await show.waitFor();
      const showsBefore = log.calls("show_pet_window").length;
      await show.click();
      await card.getByText("Showing").waitFor();
      assert.deepEqual(
        log.calls("get_local_model_path").map((call) => call.args),
        [{ petId: "vorrith-01" }],
      );
      await waitUntil(() => log.calls("show_pet_window").length > showsBefore);
    } finally {
      await context.close();
    }
  });

  test("a failed download shows the host's text and offers a retry", async () => {
    const host = libraryHost();
    const { page, context } = await openLibrary(host);
    try {
      const card = figureCard(page, "nimbrel-02");
      await card.getByRole("button", { name: "Download" }).click();
      const download = await host.state.download("nimbrel-02");
      await download.progress(50);
      await card.getByRole("button", { name: "Downloading 50%" }).waitFor();
      download.answer({ err: "Downloaded model size mismatch" });
      const alert = page.getByRole("alert");
      await alert.waitFor();
      assert.match(await alert.innerText(), /Download failed:\s+Downloaded model size mismatch/);
      await card.getByRole("button", { name: "Retry" }).waitFor();
      await alert.getByRole("button", { name: "Dismiss" }).click();
      await alert.waitFor({ state: "detached" });
    } finally {
      await context.close();
    }
  });

  test("leaving the library during a download and pressing Download again joins it", async () => {
    const host = libraryHost();
    const { page, context, log } = await openLibrary(host);
    try {
      const card = figureCard(page, "vorrith-01");
      await card.getByRole("button", { name: "Download" }).click();
      const download = await host.state.download("vorrith-01");
      await download.progress(30);
      await card.getByRole("button", { name: "Downloading 30%" }).waitFor();

      // Away and back: the library starts again from the host's list, where the running
      // download is not yet cached, so the card offers the download again.
      await page.getByRole("button", { name: "Settings", exact: true }).click();
      await page.locator("#figure-series-kestu").waitFor({ state: "detached" });
      await page.getByRole("button", { name: "Library", exact: true }).click();
      await card.getByRole("button", { name: "Download" }).click();
      await host.state.download("vorrith-01", 2);
      await card.getByRole("button", { name: "Downloading 30%" }).waitFor();
      await download.progress(80);
      await card.getByRole("button", { name: "Downloading 80%" }).waitFor();

      download.answer({ ok: "/data/models/vorrith-01/model.glb" });
      await card.getByRole("button", { name: "Show" }).waitFor();
      assert.equal(await page.getByRole("alert").count(), 0);
      const calls = log.calls("download_model_asset");
      assert.equal(calls.length, 2);
      assert.notEqual(calls[0].args.onProgress, calls[1].args.onProgress);
    } finally {
      await context.close();
    }
  });
});
