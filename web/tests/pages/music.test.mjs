// The control panel's background music in Chromium: the stored track is read from the file the host
// names, through the page's local-file addresses, and played from a blob: copy; a missing file plays
// nothing.
import assert from "node:assert/strict";
import { readFile } from "node:fs/promises";
import path from "node:path";
import { after, before, beforeEach, describe } from "node:test";
import { Harness, test, waitUntil } from "./harness.mjs";
import { repoDir } from "./displayHost.mjs";

const musicDir = path.join(repoDir, "resources/audio/bgm_candidates");
const assetPrefix = "/__asset__/";

let harness;
before(async () => {
  harness = await Harness.start();
});
after(async () => {
  await harness?.close();
});

function answers(state = { missing: false }) {
  return ({ cmd, args }) => {
    switch (cmd) {
      case "load_app_settings":
        return { ok: { language: "en" } };
      case "list_custom_figures":
        return { ok: [] };
      case "get_bundled_audio_path":
        return { ok: state.missing ? null : path.join(musicDir, args.trackId) };
      default:
        return { ok: null };
    }
  };
}

// Serves local files as audio and records what the page does with its media elements; `fetched`
// collects the local-file addresses the page read.
const fetched = [];
async function prepare(page) {
  const origin = harness.origin;
  await page.addInitScript((base) => {
    window.__KESTU_ASSET_BASE__ = base;
    const music = { plays: [], element: null };
    window.__music = music;
    const media = window.HTMLMediaElement.prototype;
    const play = media.play;
    media.play = function () {
      music.plays.push(this.src);
      music.element = this;
      return play.call(this);
    };
  }, origin + assetPrefix);
  await page.route(`${origin}${assetPrefix}**`, async (route) => {
    fetched.push(route.request().url());
    const encoded = new URL(route.request().url()).pathname.slice(assetPrefix.length);
    try {
      const body = await readFile(decodeURIComponent(encoded));
      await route.fulfill({ status: 200, body, contentType: "audio/mpeg" });
    } catch {
      await route.fulfill({ status: 404, body: "missing" });
    }
  });
}

const trackAddress = (id) =>
  `${harness.origin}${assetPrefix}${encodeURIComponent(path.join(musicDir, id))}`;

describe("background music", () => {
  beforeEach(() => {
    fetched.length = 0;
  });

  test("plays the stored track from the installed file and pauses from the quick switch", async () => {
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: answers(),
      prepare,
    });
    try {
      await page.waitForFunction(() => window.__music.plays.length > 0);
      assert.deepEqual(
        log.calls("get_bundled_audio_path").map((call) => call.args),
        [{ trackId: "track-04.mp3" }],
      );
      assert.match(await page.evaluate(() => window.__music.plays[0]), /^blob:/);
      assert.deepEqual(fetched, [trackAddress("track-04.mp3")]);
      // Headless Chromium lets media start without a gesture; the file decodes and runs.
      await page.waitForFunction(() => window.__music.element.currentTime > 0);

      await page.getByRole("button", { name: "Pause background music" }).click();
      await page.waitForFunction(() => window.__music.element.paused);
      const paused = await page.evaluate(() => window.__music.element.currentTime);
      await page.getByRole("button", { name: "Play background music" }).click();
      await page.waitForFunction(() => !window.__music.element.paused);
      // Resumed where it stopped, from the address already resolved.
      assert.ok((await page.evaluate(() => window.__music.element.currentTime)) >= paused);
      assert.equal(log.calls("get_bundled_audio_path").length, 1);
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror"),
        [],
      );
    } finally {
      await context.close();
    }
  });

  test("plays nothing while the track's file is missing, and plays it once it is back", async () => {
    const state = { missing: true };
    const { page, context, log } = await harness.open("/main", {
      label: "main",
      answer: answers(state),
      prepare,
    });
    try {
      const pauseButton = page.getByRole("button", { name: "Pause background music" });
      await pauseButton.waitFor();
      await waitUntil(() => log.calls("get_bundled_audio_path").length > 0, "the track located");
      state.missing = false;
      await pauseButton.click();
      await page.getByRole("button", { name: "Play background music" }).click();
      await page.waitForFunction(() => window.__music.element && !window.__music.element.paused);
      assert.equal(log.calls("get_bundled_audio_path").length, 2, "the failure was not kept");
      const plays = await page.evaluate(() => window.__music.plays);
      assert.equal(plays.length, 1);
      assert.match(plays[0], /^blob:/);
      assert.deepEqual(fetched, [trackAddress("track-04.mp3")]);
      assert.deepEqual(
        log.console.filter((m) => m.type === "pageerror"),
        [],
      );
    } finally {
      await context.close();
    }
  });
});
