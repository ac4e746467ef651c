// Background-music probe: enabled only through KESTU_SMOKE_INIT_SCRIPT by run-music, which puts
// `window.__musicJourney` in front of this file. Runs in the control panel, watches the audio
// element the player starts, reports "[music] ..." lines on the console and ends the application.
(() => {
  if (!location.pathname.startsWith("/main")) return;
  const journey = window.__musicJourney;
  const report = (text) => console.log(`[music] ${text}`);
  const invoke = (cmd, args = {}) => window.webkit.messageHandlers.ipc.postMessage({ cmd, args });
  const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const until = async (test, ms) => {
    const end = performance.now() + ms;
    for (;;) {
      if (test()) return true;
      if (performance.now() > end) return false;
      await sleep(50);
    }
  };

  // Every start of a media element, with the address it plays.
  const plays = [];
  let element = null;
  const play = HTMLMediaElement.prototype.play;
  HTMLMediaElement.prototype.play = function () {
    plays.push(this.src);
    element = this;
    report(`play ${this.src.split(":")[0]}`);
    return play.call(this);
  };
  const state = () =>
    element
      ? `t=${element.currentTime.toFixed(2)} paused=${element.paused} error=${element.error ? element.error.code : "none"}`
      : "no element";
  const storedTrack = async () => JSON.parse(await invoke("load_app_settings")).backgroundMusicTrackId;
  const button = (name) => document.querySelector(`button[aria-label="${name}"]`);

  class Failed extends Error {}
  const expect = (ok, what) => {
    if (!ok) throw new Failed(`${what} (${state()})`);
  };

  const journeys = {
    // Music on: it plays at launch; the quick switch pauses and resumes it.
    async on() {
      expect(await until(() => element && element.currentTime > 1, 20000), "no playback");
      report("past 1 s");
      await until(() => button("Pause background music"), 5000);
      button("Pause background music").click();
      expect(await until(() => element.paused, 3000), "the quick switch did not pause");
      const pausedAt = element.currentTime;
      await sleep(1500);
      expect(element.currentTime === pausedAt, "the time went on while paused");
      button("Play background music").click();
      expect(
        await until(() => !element.paused && element.currentTime > pausedAt + 0.5, 5000),
        "the quick switch did not resume",
      );
      expect(element.currentTime < pausedAt + 3, "resumed elsewhere than where it paused");
    },
    // Music saved as off: nothing starts, not even for a moment.
    async off() {
      await sleep(8000);
      expect(plays.length === 0, `${plays.length} starts`);
      expect(button("Play background music") !== null, "the quick switch does not show music off");
    },
    // Near the end of the track, the play mode decides what follows.
    async ending() {
      expect(await until(() => element && element.currentTime > 0.5, 20000), "no playback");
      const first = { src: element.src, track: await storedTrack() };
      element.currentTime = element.duration - 1;
      expect(await until(() => plays.length >= 2, 8000), "nothing started after the end");
      expect(
        await until(() => !element.paused && element.currentTime > 0.3 && element.currentTime < 5, 8000),
        "the next track does not play from its start",
      );
      await sleep(1500); // the store's save
      report(`after ${first.track} came ${await storedTrack()} (${element.src === first.src ? "same" : "new"} source)`);
      const next = await storedTrack();
      const mode = window.__musicPlayMode;
      if (mode === "repeat-one") expect(next === first.track && element.src === first.src, "not repeated");
      if (mode === "sequential") expect(next === "track-05.mp3", `sequential went to ${next}`);
      if (mode === "shuffle") expect(next !== first.track && element.src !== first.src, "shuffle repeated");
    },
  };

  window.addEventListener("load", () => {
    journeys[journey]()
      .then(
        () => report(`${journey} passed`),
        (error) => report(`${journey} FAILED: ${error instanceof Failed ? error.message : error}`),
      )
      .finally(() => invoke("exit_app"));
  });
})();
