// The control panel in Chromium: its frame, the first show of the display window and the exit dialog.
import assert from "node:assert/strict";
import { after, before, describe } from "node:test";
import { Harness, test, waitUntil } from "./harness.mjs";
import { panelAnswer } from "./panelHost.mjs";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

describe("control panel", () => {
  test("draws its frame and shows the display window once after opening", async () => {
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: panelAnswer,
    });
    try {
      await page.getByRole("heading", { name: "Vellicor" }).waitFor();
      await page.getByText("Free local 3D figure display").waitFor();
      for (const name of ["Showcase", "Library", "Custom Figures", "Settings"]) {
        await page.getByRole("navigation").getByRole("button", { name, exact: true }).waitFor();
      }
      await page
        .getByText("Free to use with no login or draw required.", { exact: false })
        .waitFor();
      assert.equal(
        await page
          .locator("main")
          .evaluate((main) => main.ownerDocument.defaultView.getComputedStyle(main).overflowY),
        "auto",
      );

      await waitUntil(() => log.calls("show_pet_window").length > 0);
      assert.deepEqual(log.calls("show_pet_window")[0].args, { hideMain: false });
      const saved = log.calls("save_app_settings")[0]?.seq ?? Infinity;
      assert.ok(saved < log.calls("show_pet_window")[0].seq, "settings saved before the show");

      // The tutorials menu appears while the pointer is over the custom figures tab.
      const tutorials = page.getByRole("button", { name: "Tutorials" });
      assert.equal(await tutorials.isVisible(), false);
      await page.getByRole("button", { name: "Custom Figures", exact: true }).hover();
      await tutorials.click();
      assert.equal(
        await page
          .getByRole("button", { name: "Custom Figures", exact: true })
          .getAttribute("aria-current"),
        "page",
      );

      // A second show would start on a half-second timer of the page (the first show's delay),
      // armed at the latest by the tab switches above: a page timer as long armed now fires after
      // it. A show saves first, under the settings lock: the lock is ours once that save is done,
      // and the show is then asked for at once. Once the host has answered every call, any second
      // show is in the log.
      await page.evaluate(async () => {
        await new Promise((resolve) => setTimeout(resolve, 500));
        await window.navigator.locks.request("kestu-settings-save", () => {});
      });
      await waitUntil(
        () => log.calls().every((call) => log.entries.some((e) => e.call === call.seq)),
        "answers to every call",
      );
      assert.equal(log.calls("show_pet_window").length, 1);
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror" || m.type === "error"),
        [],
      );
    } finally {
      await context.close();
    }
  });

  test("the exit dialog cancels beside its panel and exits on confirmation", async () => {
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: panelAnswer,
    });
    try {
      const exitButton = page.getByRole("banner").getByRole("button", { name: "Exit" });
      await exitButton.click();
      const dialog = page.getByRole("dialog", { name: "Exit Vellicor?" });
      await dialog.waitFor();
      await dialog.getByText("This closes the control panel", { exact: false }).click();
      assert.equal(await dialog.isVisible(), true);
      await dialog.click({ position: { x: 5, y: 5 } });
      await dialog.waitFor({ state: "detached" });
      assert.equal(log.calls("exit_app").length, 0);

      await exitButton.click();
      await dialog.getByRole("button", { name: "Cancel" }).waitFor();
      await dialog.getByRole("button", { name: "Exit" }).click();
      await dialog.waitFor({ state: "detached" });
      await waitUntil(() => log.calls("exit_app").length === 1);
      assert.deepEqual(log.calls("exit_app")[0].args, {});
      assert.equal(log.calls("plugin:window|close").length, 0);
    } finally {
      await context.close();
    }
  });
  test("every tab opens at its top, whatever the last tab was scrolled to", async () => {
    // A short window, so that every page here is taller than the content area.
    const { page, context } = await harness.open("/main", {
      label: "main",
      answer: panelAnswer,
      viewport: { width: 1000, height: 420 },
    });
    try {
      const content = page.locator("main");
      const nav = page.getByRole("navigation");
      const scrollToBottom = () =>
        content.evaluate((main) => {
          main.scrollTop = main.scrollHeight;
          return main.scrollTop;
        });
      const openTab = async (name) => {
        if (name === "Tutorials") {
          await nav.getByRole("button", { name: "Custom Figures", exact: true }).hover();
        }
        await nav.getByRole("button", { name, exact: true }).click();
      };
      // Each step scrolls the tab it is on far down, then opens the next one.
      const steps = [
        ["Showcase", "Library"],
        ["Library", "Tutorials"],
        ["Tutorials", "Showcase"],
        ["Showcase", "Settings"],
      ];
      await page.getByRole("heading", { name: "Vellicor" }).waitFor();
      for (const [from, to] of steps) {
        await waitUntil(async () => (await scrollToBottom()) > 100);
        await openTab(to);
        await waitUntil(
          async () =>
            (await nav
              .getByRole("button", {
                name: to === "Tutorials" ? "Custom Figures" : to,
                exact: true,
              })
              .getAttribute("aria-current")) === "page",
        );
        assert.equal(await content.evaluate((main) => main.scrollTop), 0, `${to} after ${from}`);
      }
    } finally {
      await context.close();
    }
  });

  test("the quick switches fit a 1024 px wide window in both languages", async () => {
    const { page, context } = await harness.open("/main", {
      label: "main",
      answer: panelAnswer,
      viewport: { width: 1024, height: 700 },
    });
    try {
      for (const language of ["EN", "中文"]) {
        await page.getByRole("button", { name: language, exact: true }).click();
        const buttons = page.getByRole("navigation").getByRole("button");
        await buttons.first().waitFor();
        const width = await page.evaluate(() => document.documentElement.clientWidth);
        // Every button of the bar, the music switch (the last) included, lies wholly inside.
        for (const box of await buttons.evaluateAll((all) =>
          all.map((b) => ({ text: b.textContent, rect: b.getBoundingClientRect().toJSON() })),
        )) {
          if (box.rect.width === 0) continue; // the hidden tutorials menu
          assert.ok(
            box.rect.x >= 0 && box.rect.right <= width,
            `${language}: "${box.text}" spans ${box.rect.x} to ${box.rect.right} of ${width}`,
          );
        }
      }
    } finally {
      await context.close();
    }
  });
});
