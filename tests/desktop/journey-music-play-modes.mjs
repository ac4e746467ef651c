// Near the end of a track (the time set through the probe), each play mode goes on in the real web
// view: "repeat-one" plays the same track again from its start, "sequential" the next one,
// "shuffle" another one.
import { journey } from "./harness.mjs";
import { assert, waitFor } from "./support.mjs";
import { musicUntil, saveSettings } from "./music.mjs";

const expected = {
  "repeat-one": (next) => next === "track-04.mp3",
  sequential: (next) => next === "track-05.mp3",
  shuffle: (next) => next !== "track-04.mp3",
};

journey(
  "music play modes at a track's end",
  async (desk) => {
    for (const [mode, fits] of Object.entries(expected)) {
      saveSettings(desk, {
        backgroundMusicEnabled: true,
        backgroundMusicTrackId: "track-04.mp3",
        backgroundMusicTrackIndex: 3,
        backgroundMusicPlayMode: mode,
      });
      await desk.launch();
      const first = await musicUntil(
        desk,
        (m) => m.currentTime > 0.5 && m.duration > 3,
        `${mode}: playing`,
      );
      await desk.call("main", "music", "seek", first.duration - 1);
      const next = await musicUntil(
        desk,
        (m) =>
          m.starts >= 2 &&
          !m.paused &&
          m.currentTime > 0.3 &&
          m.currentTime < 5,
        `${mode}: the next track playing from its start`,
      );
      const track = await waitFor(async () => {
        const store = (await desk.state("main")).store;
        return store.backgroundMusicTrackIndex === next.position
          ? store.backgroundMusicTrackId
          : null;
      }, `${mode}: the store following the player`);
      assert(fits(track), `${mode}: after track-04.mp3 came ${track}`);
      await desk.quit();
    }
  },
  { timeout: 900000 },
);
