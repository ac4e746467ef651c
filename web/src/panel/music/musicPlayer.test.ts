// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { logger } from "@/state/logger";
import { createPetStore, type BackgroundMusicPlayMode, type PetStore } from "@/state/store";
import { BackgroundMusicPlayerCore, type MusicElement, type MusicPlayerDeps } from "./musicPlayer";

const base = "kestu://localhost/main";
const urlOf = (trackId: string) => `asset://localhost/%2Fres%2F${trackId}`;

// Enough of an audio element to follow what the player does to it.
class FakeAudio {
  private source = "";
  currentTime = 0;
  volume = 1;
  loop = true;
  preload = "none";
  paused = true;
  ended = false;
  loads = 0;
  playCalls = 0;
  refusePlay = false;
  private endedListeners = new Set<() => void>();

  get src(): string {
    return this.source;
  }
  set src(value: string) {
    this.source = new URL(value, base).href;
  }
  pause(): void {
    this.paused = true;
  }
  async play(): Promise<void> {
    this.playCalls += 1;
    if (this.refusePlay) throw new DOMException("play() needs a user gesture", "NotAllowedError");
    this.paused = false;
    this.ended = false;
  }
  load(): void {
    this.loads += 1;
  }
  removeAttribute(name: string): void {
    if (name === "src") this.source = "";
  }
  addEventListener(type: string, listener: () => void): void {
    if (type === "ended") this.endedListeners.add(listener);
  }
  removeEventListener(type: string, listener: () => void): void {
    if (type === "ended") this.endedListeners.delete(listener);
  }
  finish(): void {
    this.paused = true;
    this.ended = true;
    for (const listener of this.endedListeners) listener();
  }
}

const flush = () => new Promise<void>((resolve) => setTimeout(resolve, 0));

let store: PetStore;
let audio: FakeAudio;
let player: BackgroundMusicPlayerCore;
let created: number;

/** Starts a player whose saved settings are already loaded (unless `deps` says otherwise). */
async function startPlayer(deps: Partial<MusicPlayerDeps> = {}): Promise<void> {
  player = new BackgroundMusicPlayerCore(store, {
    createElement: () => {
      created += 1;
      return audio as unknown as MusicElement;
    },
    resolveUrl: async (trackId) => urlOf(trackId),
    loadSource: async (url) => ({ src: url, release: () => {} }),
    baseUrl: () => base,
    settingsLoaded: () => Promise.resolve(),
    ...deps,
  });
  await player.start();
}

function storedTrack() {
  const state = store.getState();
  return [state.backgroundMusicTrackIndex, state.backgroundMusicTrackId];
}

beforeEach(() => {
  store = createPetStore();
  // The setters' debounced save is not what these tests look at.
  store.setState({ _saveSettings: () => {} });
  audio = new FakeAudio();
  created = 0;
});
afterEach(() => {
  player?.stop();
  vi.restoreAllMocks();
});

describe("BackgroundMusicPlayerCore", () => {
  it("plays the stored track at mount on one element set up for single tracks", async () => {
    store.setState({
      backgroundMusicTrackId: "track-07.mp3",
      backgroundMusicTrackIndex: 2,
      backgroundMusicVolume: 0.4,
    });
    await startPlayer();
    await flush();
    expect(audio.src).toBe(urlOf("track-07.mp3"));
    expect([audio.loop, audio.preload, audio.volume, audio.paused]).toEqual([
      false,
      "auto",
      0.4,
      false,
    ]);
    // The id wins over the index; the store is brought in line with the track played.
    expect(storedTrack()).toEqual([6, "track-07.mp3"]);
    expect(created).toBe(1);
  });

  it("waits for the saved settings: music saved as off never sounds, music saved as on starts then", async () => {
    for (const savedOn of [false, true]) {
      let loaded: () => void = () => {};
      const starting = startPlayer({
        settingsLoaded: () => new Promise<void>((resolve) => (loaded = resolve)),
      });
      await flush();
      // The store still holds its defaults (music on) while the load is on its way.
      expect([created, audio.playCalls]).toEqual([0, 0]);
      store.setState({
        backgroundMusicEnabled: savedOn,
        backgroundMusicTrackId: "track-02.mp3",
        backgroundMusicTrackIndex: 1,
        backgroundMusicVolume: 0.5,
      });
      loaded();
      await starting;
      await flush();
      if (savedOn) {
        expect([audio.src, audio.volume, audio.paused]).toEqual([
          urlOf("track-02.mp3"),
          0.5,
          false,
        ]);
      } else {
        expect([created, audio.playCalls]).toEqual([0, 0]);
      }
      player.stop();
    }
  });

  it("does nothing once stopped before the saved settings arrived", async () => {
    let loaded: () => void = () => {};
    const starting = startPlayer({
      settingsLoaded: () => new Promise<void>((resolve) => (loaded = resolve)),
    });
    player.stop();
    loaded();
    await starting;
    await flush();
    expect(created).toBe(0);
    store.getState().setBackgroundMusicTrackIndex(5);
    await flush();
    expect(created).toBe(0);
  });

  it("plays nothing and creates no element at mount with music off", async () => {
    store.setState({ backgroundMusicEnabled: false });
    await startPlayer();
    await flush();
    expect(created).toBe(0);
  });

  it("resumes the same track where it was paused when music goes off and on", async () => {
    await startPlayer();
    await flush();
    audio.currentTime = 42;
    store.getState().setBackgroundMusicEnabled(false);
    expect(audio.paused).toBe(true);
    expect(storedTrack()).toEqual([3, "track-04.mp3"]);
    store.getState().setBackgroundMusicEnabled(true);
    await flush();
    expect(audio.paused).toBe(false);
    expect(audio.currentTime).toBe(42);
    expect(audio.loads).toBe(1);
  });

  it("only loads, rewound, a track chosen while music is off, and plays it from the start when on", async () => {
    await startPlayer();
    await flush();
    audio.currentTime = 30;
    store.getState().setBackgroundMusicEnabled(false);
    store.getState().setBackgroundMusicTrackId("track-09.mp3");
    store.getState().setBackgroundMusicTrackIndex(8);
    await flush();
    expect(audio.src).toBe(urlOf("track-09.mp3"));
    expect([audio.currentTime, audio.paused, audio.playCalls]).toEqual([0, true, 1]);
    store.getState().setBackgroundMusicEnabled(true);
    await flush();
    expect([audio.src, audio.currentTime, audio.paused]).toEqual([urlOf("track-09.mp3"), 0, false]);
  });

  it.each<[BackgroundMusicPlayMode, number, number, number[]]>([
    ["sequential", 9, 0, []],
    ["sequential", 4, 5, []],
    ["repeat-one", 6, 6, []],
    // Draws that land on the track that ended are drawn again.
    ["shuffle", 2, 7, [0.25, 0.29, 0.75]],
  ])("in %s mode the end of position %s plays position %s", async (mode, from, next, draws) => {
    const random = vi.fn(() => draws.shift() ?? 0);
    store.setState({
      backgroundMusicPlayMode: mode,
      backgroundMusicTrackIndex: from,
      backgroundMusicTrackId: `track-${String(from + 1).padStart(2, "0")}.mp3`,
    });
    await startPlayer({ random });
    await flush();
    audio.currentTime = 200;
    audio.finish();
    await flush();
    expect(audio.src).toBe(urlOf(`track-${String(next + 1).padStart(2, "0")}.mp3`));
    expect([audio.currentTime, audio.paused]).toEqual([0, false]);
    expect(store.getState().backgroundMusicTrackIndex).toBe(next);
    if (mode === "shuffle") expect(random).toHaveBeenCalledTimes(3);
  });

  it("follows a play-mode change at the next end, and plays nothing after an end once music is off", async () => {
    await startPlayer();
    await flush();
    store.getState().setBackgroundMusicPlayMode("sequential");
    audio.finish();
    await flush();
    expect(audio.src).toBe(urlOf("track-05.mp3"));
    store.setState({ backgroundMusicEnabled: false });
    const plays = audio.playCalls;
    audio.finish();
    await flush();
    expect([audio.src, audio.playCalls]).toEqual([urlOf("track-05.mp3"), plays]);
  });

  it("plays the wrapped index when the stored id is unknown and rewrites both", async () => {
    store.setState({ backgroundMusicTrackId: "lost.mp3", backgroundMusicTrackIndex: 12 });
    await startPlayer();
    await flush();
    expect(audio.src).toBe(urlOf("track-03.mp3"));
    expect(storedTrack()).toEqual([2, "track-03.mp3"]);
  });

  it("loads only the newest of two quick track changes, whatever order the addresses arrive in", async () => {
    await startPlayer();
    await flush();
    const pending = new Map<string, (url: string) => void>();
    const resolveUrl = (trackId: string) =>
      new Promise<string>((resolve) => pending.set(trackId, resolve));
    player.stop();
    audio = new FakeAudio();
    await startPlayer({ resolveUrl });
    pending.get("track-04.mp3")?.(urlOf("track-04.mp3"));
    await flush();
    store.getState().setBackgroundMusicTrackIndex(5);
    store.getState().setBackgroundMusicTrackIndex(8);
    pending.get("track-09.mp3")?.(urlOf("track-09.mp3"));
    await flush();
    pending.get("track-06.mp3")?.(urlOf("track-06.mp3"));
    await flush();
    expect(audio.src).toBe(urlOf("track-09.mp3"));
    expect(player.currentPosition).toBe(8);
    expect(storedTrack()).toEqual([8, "track-09.mp3"]);
  });

  it("does not start a track whose address arrives after music was switched off", async () => {
    let release: (url: string) => void = () => {};
    await startPlayer({ resolveUrl: () => new Promise<string>((resolve) => (release = resolve)) });
    store.getState().setBackgroundMusicEnabled(false);
    release(urlOf("track-04.mp3"));
    await flush();
    expect([audio.src, audio.playCalls, audio.paused]).toEqual([urlOf("track-04.mp3"), 0, true]);
  });

  it("plays nothing while the track's file is missing and tries again on the next switch-on", async () => {
    let missing = true;
    const resolveUrl = vi.fn(async (trackId: string) => {
      if (missing) throw new Error(`Bundled background music is missing: ${trackId}`);
      return urlOf(trackId);
    });
    await startPlayer({ resolveUrl });
    await flush();
    expect([audio.src, audio.playCalls]).toEqual(["", 0]);
    store.getState().setBackgroundMusicEnabled(false);
    missing = false;
    store.getState().setBackgroundMusicEnabled(true);
    await flush();
    expect([audio.src, audio.paused]).toEqual([urlOf("track-04.mp3"), false]);
    expect(resolveUrl).toHaveBeenCalledTimes(2);
  });

  it("logs a refused start and leaves the element paused", async () => {
    const warn = vi.spyOn(logger, "warn").mockImplementation(() => {});
    audio.refusePlay = true;
    await startPlayer();
    await flush();
    expect(audio.paused).toBe(true);
    expect(warn).toHaveBeenCalledWith(
      "Background music playback was blocked or failed",
      expect.any(DOMException),
    );
  });

  it("plays each track from its own copy and releases the old copy on each change and at stop", async () => {
    const copies: string[] = [];
    const released: string[] = [];
    const pending: (() => void)[] = [];
    let hold = false;
    const loadSource = async (url: string) => {
      const src = `blob:${base}/${copies.length}`;
      copies.push(url);
      if (hold) await new Promise<void>((resolve) => pending.push(resolve));
      return { src, release: () => released.push(src) };
    };
    await startPlayer({ loadSource });
    await flush();
    expect([audio.src, copies]).toEqual([`blob:${base}/0`, [urlOf("track-04.mp3")]]);
    // Off and on again: the same copy goes on playing.
    store.getState().setBackgroundMusicEnabled(false);
    store.getState().setBackgroundMusicEnabled(true);
    await flush();
    expect([copies.length, released]).toEqual([1, []]);
    store.getState().setBackgroundMusicTrackIndex(6);
    await flush();
    expect([audio.src, released]).toEqual([`blob:${base}/1`, [`blob:${base}/0`]]);
    // A copy that a newer change overtook is released at once, never played.
    hold = true;
    store.getState().setBackgroundMusicTrackIndex(1);
    await flush();
    store.getState().setBackgroundMusicTrackIndex(2);
    await flush();
    expect(copies.length).toBe(4);
    pending.forEach((resolve) => resolve());
    await flush();
    expect(audio.src).toBe(`blob:${base}/3`);
    expect(released).toEqual([`blob:${base}/0`, `blob:${base}/2`, `blob:${base}/1`]);
    player.stop();
    expect(released).toEqual([
      `blob:${base}/0`,
      `blob:${base}/2`,
      `blob:${base}/1`,
      `blob:${base}/3`,
    ]);
  });

  it("applies a volume change at once and to later tracks", async () => {
    await startPlayer();
    await flush();
    store.getState().setBackgroundMusicVolume(0.25);
    expect(audio.volume).toBe(0.25);
    store.getState().setBackgroundMusicTrackIndex(1);
    await flush();
    expect(audio.volume).toBe(0.25);
  });

  it("releases the file when stopped, and an address arriving later changes nothing", async () => {
    let release: (url: string) => void = () => {};
    await startPlayer();
    await flush();
    player.stop();
    expect([audio.src, audio.paused, audio.currentTime, audio.loads]).toEqual(["", true, 0, 2]);

    audio = new FakeAudio();
    await startPlayer({ resolveUrl: () => new Promise<string>((resolve) => (release = resolve)) });
    player.stop();
    release(urlOf("track-04.mp3"));
    await flush();
    expect([audio.src, audio.playCalls]).toEqual(["", 0]);
    store.getState().setBackgroundMusicEnabled(false);
    store.getState().setBackgroundMusicEnabled(true);
    await flush();
    expect(audio.playCalls).toBe(0);
  });
});
