import { describe, expect, it } from "vitest";
import { bgmTracks, findTrackIndex, storedTrackIndex, wrapTrackIndex } from "./bgmTracks";

describe("bgmTracks", () => {
  it("lists the ten shipped files in order, each played from its own address outside the shell", () => {
    expect(bgmTracks.map((track) => track.id)).toEqual(
      Array.from({ length: 10 }, (_, i) => `track-${String(i + 1).padStart(2, "0")}.mp3`),
    );
    for (const track of bgmTracks) {
      expect(track.src).toBe(`/audio/bgm_candidates/${track.id}`);
      expect(track.title).not.toBe("");
      expect(track.subtitle).not.toBe("");
    }
  });

  it("finds a track by its exact id", () => {
    expect(findTrackIndex("track-04.mp3")).toBe(3);
    expect(findTrackIndex("TRACK-04.MP3")).toBe(-1);
    expect(findTrackIndex("")).toBe(-1);
  });

  it.each([
    [0, 0],
    [9, 9],
    [10, 0],
    [12, 2],
    [-1, 9],
    [-10, 0],
    [-11, 9],
    [3.9, 3],
    [-0.5, 0],
    [Number.NaN, 0],
    [Number.POSITIVE_INFINITY, 0],
    ["3", 0],
    [undefined, 0],
  ])("wraps %s to %s", (value, expected) => {
    expect(Object.is(wrapTrackIndex(value), expected)).toBe(true);
  });

  it("takes the stored position from the id when known, else from the wrapped index", () => {
    expect(
      storedTrackIndex({ backgroundMusicTrackId: "track-07.mp3", backgroundMusicTrackIndex: 2 }),
    ).toBe(6);
    expect(
      storedTrackIndex({ backgroundMusicTrackId: "missing.mp3", backgroundMusicTrackIndex: 12 }),
    ).toBe(2);
  });
});
