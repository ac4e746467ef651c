// The ten shipped music tracks decode, last 45 to 120 s at 64-128 kbit/s,
// and the front end's track list names them in order with a title each.
import { describe, expect, it } from "vitest";
import { execFileSync, spawnSync } from "node:child_process";
import fs from "node:fs";
import { abs, paths } from "./layout.mjs";

const tracks = JSON.parse(fs.readFileSync(abs("web/src/state/musicTracks.json"), "utf8"));
const numbers = [1, 2, 3, 4, 5, 6, 7, 8, 9, 10];

function soxi(flag, file) {
  return execFileSync("soxi", [flag, file], { encoding: "utf8" }).trim();
}

describe("music tracks", () => {
  it("lists track-01.mp3 to track-10.mp3 in order, each with a title, a subtitle and its web address", () => {
    expect(tracks.map((t) => t.id)).toEqual(
      numbers.map((n) => `track-${String(n).padStart(2, "0")}.mp3`),
    );
    for (const track of tracks) {
      expect(Object.keys(track)).toEqual(["id", "title", "subtitle", "src"]);
      expect(track.title.trim()).not.toBe("");
      expect(track.subtitle.trim()).not.toBe("");
      expect(track.src).toBe(`/audio/bgm_candidates/${track.id}`);
    }
    expect(new Set(tracks.map((t) => t.title)).size).toBe(10);
  });

  it.each(numbers)(
    "track %i decodes completely and lasts 45 to 120 s at 64-128 kbit/s",
    (n) => {
      const file = abs(paths.track(n));
      const seconds = Number(soxi("-D", file));
      expect(seconds).toBeGreaterThanOrEqual(45);
      expect(seconds).toBeLessThanOrEqual(120);
      const kbps = Number.parseFloat(soxi("-B", file));
      expect(kbps).toBeGreaterThanOrEqual(64);
      expect(kbps).toBeLessThanOrEqual(128);
      // Decoding the whole stream fails on a damaged frame; the music must not be silent either.
      const decoded = spawnSync("sox", [file, "-n", "stat"], { encoding: "utf8" });
      expect(decoded.status).toBe(0);
      const rms = Number(/RMS\s+amplitude:\s+([0-9.]+)/.exec(decoded.stderr)?.[1]);
      expect(rms).toBeGreaterThan(0.02);
      // Decoding is slow on a busy machine; the limit only guards against a hang.
    },
    300_000,
  );
});
