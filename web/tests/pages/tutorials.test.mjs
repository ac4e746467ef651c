// The tutorials in Chromium: reached through the custom figures tab's menu, guides switched and
// completed, progress kept across a reload.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, test } from "./harness.mjs";
import { panelAnswer } from "./panelHost.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

async function openTutorials(page) {
  const tab = page
    .getByRole("navigation")
    .getByRole("button", { name: "Custom Figures", exact: true });
  await tab.hover();
  await page
    .getByRole("navigation")
    .getByRole("button", { name: "Tutorials", exact: true })
    .click();
  await page.getByRole("heading", { name: "Custom Figure Tutorials" }).waitFor();
}

const shownTitle = (page) => page.locator("#tutorial-article h2").textContent();
const card = (page, id) => page.locator(`button[data-tutorial-id="${id}"]`);
const badge = (page, id) => card(page, id).getByTestId("tutorial-completed-badge");
const storedProgress = (page) =>
  page.evaluate(() => JSON.parse(window.localStorage.getItem("vellicor_tutorial_progress_v1")));

describe("tutorials", () => {
  test("switch guides, complete one and find it again after a reload", async () => {
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: panelAnswer,
    });
    try {
      await openTutorials(page);
      assert.equal(await shownTitle(page), "Create a 3D-Friendly Figure Reference");
      assert.deepEqual(await storedProgress(page), {
        completed: [],
        lastOpened: "reference-image",
      });
      // The illustrations are the page's own assets and actually draw.
      const first = page.locator('#tutorial-article img[src="/tutorials/reference-brief.svg"]');
      await page.waitForFunction(
        (img) => img.complete && img.naturalWidth === 960 && img.naturalHeight === 420,
        await first.elementHandle(),
      );

      await card(page, "import-and-tune").click();
      assert.equal(await shownTitle(page), "Import and Tune a Desktop Figure");
      await page.waitForFunction(() => document.activeElement?.id === "tutorial-article");
      assert.equal(await card(page, "import-and-tune").getAttribute("aria-current"), "true");

      await page.getByRole("button", { name: "Mark Complete" }).click();
      await page.getByRole("button", { name: "Completed" }).waitFor();
      await badge(page, "import-and-tune").waitFor();
      assert.equal(await badge(page, "reference-image").count(), 0);

      // The panel starts on its home tab again; the tutorials resume with the last opened guide.
      await page.reload();
      await openTutorials(page);
      assert.equal(await shownTitle(page), "Import and Tune a Desktop Figure");
      await page.getByRole("button", { name: "Completed" }).waitFor();
      await badge(page, "import-and-tune").waitFor();
      assert.deepEqual(await storedProgress(page), {
        completed: ["import-and-tune"],
        lastOpened: "import-and-tune",
      });

      // The language switch shows the same guide in Chinese.
      await page.getByRole("button", { name: "中文", exact: true }).click();
      await page.getByRole("heading", { name: "自定义手办图文教程" }).waitFor();
      assert.equal(await shownTitle(page), "导入并调整桌面手办");
      await page.getByRole("button", { name: "已完成", exact: true }).waitFor();

      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror" || m.type === "error"),
        [],
      );
    } finally {
      await context.close();
    }
  });
});
