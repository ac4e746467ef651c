// The background-music player's behaviour, apart from React: one audio element playing the shipped
// tracks, driven by the music settings of the store. The newest load request always wins.
import type { BackgroundMusicPlayMode, PetState } from "@/state/store";
import { logger } from "@/state/logger";
import { bgmTracks, storedTrackIndex, wrapTrackIndex } from "./bgmTracks";
import { resolveBundledAudioUrl } from "./resolveBundledAudioUrl";

/** The part of an audio element the player uses. */
export type MusicElement = Pick<
  HTMLAudioElement,
  | "src"
  | "currentTime"
  | "volume"
  | "loop"
  | "preload"
  | "paused"
  | "ended"
  | "pause"
  | "play"
  | "load"
  | "removeAttribute"
  | "addEventListener"
  | "removeEventListener"
>;

export type MusicSettings = Pick<
  PetState,
  | "backgroundMusicEnabled"
  | "backgroundMusicTrackIndex"
  | "backgroundMusicTrackId"
  | "backgroundMusicVolume"
  | "backgroundMusicPlayMode"
  | "setBackgroundMusicTrackIndex"
  | "setBackgroundMusicTrackId"
>;

export interface MusicSettingsStore {
  getState(): MusicSettings;
  subscribe(listener: (state: MusicSettings, previous: MusicSettings) => void): () => void;
}

export interface MusicPlayerDeps {
  createElement: () => MusicElement;
  resolveUrl: (trackId: string, src: string) => Promise<string>;
  /** Uniform in [0, 1), for the shuffle mode. */
  random: () => number;
  /** The page's address, against which the element's source is compared. */
  baseUrl: () => string;
}

const defaultDeps: MusicPlayerDeps = {
  createElement: () => new Audio(),
  resolveUrl: resolveBundledAudioUrl,
  random: Math.random,
  baseUrl: () => window.location.href,
};

export class BackgroundMusicPlayerCore {
  private readonly deps: MusicPlayerDeps;
  private element: MusicElement | null = null;
  private volume: number;
  private position: number;
  private playMode: BackgroundMusicPlayMode;
  private requests = 0;
  private unsubscribe: (() => void) | null = null;
  private readonly onEnded = () => this.handleEnded();

  constructor(
    private readonly store: MusicSettingsStore,
    deps: Partial<MusicPlayerDeps> = {},
  ) {
    this.deps = { ...defaultDeps, ...deps };
    const settings = store.getState();
    this.volume = settings.backgroundMusicVolume;
    this.position = wrapTrackIndex(settings.backgroundMusicTrackIndex);
    this.playMode = settings.backgroundMusicPlayMode;
  }

  /** Follows the store from now on; starts playing when music is on. */
  start(): void {
    if (this.unsubscribe) return;
    this.unsubscribe = this.store.subscribe((state, previous) => this.react(state, previous));
    const settings = this.store.getState();
    if (settings.backgroundMusicEnabled) void this.play(storedTrackIndex(settings), false);
  }

  /** Stops following the store and releases the file. */
  stop(): void {
    this.unsubscribe?.();
    this.unsubscribe = null;
    // A load still waiting for its address must not touch the released element.
    this.requests += 1;
    const element = this.element;
    if (!element) return;
    element.removeEventListener("ended", this.onEnded);
    element.pause();
    element.currentTime = 0;
    element.removeAttribute("src");
    element.load();
    this.element = null;
  }

  /** The position of the track the element holds (or will hold). */
  get currentPosition(): number {
    return this.position;
  }

  private react(state: MusicSettings, previous: MusicSettings): void {
    if (state.backgroundMusicEnabled !== previous.backgroundMusicEnabled) {
      if (state.backgroundMusicEnabled) void this.play(storedTrackIndex(state), false);
      else this.pause();
    }
    if (
      state.backgroundMusicTrackIndex !== previous.backgroundMusicTrackIndex &&
      wrapTrackIndex(state.backgroundMusicTrackIndex) !== this.position
    ) {
      if (state.backgroundMusicEnabled) void this.play(state.backgroundMusicTrackIndex, true);
      else void this.loadQuietly(state.backgroundMusicTrackIndex, true);
    }
    if (state.backgroundMusicVolume !== previous.backgroundMusicVolume) {
      this.volume = state.backgroundMusicVolume;
      if (this.element) this.element.volume = this.volume;
    }
    if (state.backgroundMusicPlayMode !== previous.backgroundMusicPlayMode) {
      this.playMode = state.backgroundMusicPlayMode;
    }
  }

  private ensureElement(): MusicElement {
    if (!this.element) {
      const element = this.deps.createElement();
      element.loop = false;
      element.preload = "auto";
      element.volume = this.volume;
      element.addEventListener("ended", this.onEnded);
      this.element = element;
    }
    return this.element;
  }

  /** Puts the track at this position into the element; null when a newer request took over. */
  private async load(position: number, rewind: boolean): Promise<MusicElement | null> {
    const p = wrapTrackIndex(position);
    const element = this.ensureElement();
    const track = bgmTracks[p];
    if (!track) return null;
    this.requests += 1;
    const request = this.requests;
    const url = await this.deps.resolveUrl(track.id, track.src);
    if (request !== this.requests) return null;

    if (element.src !== new URL(url, this.deps.baseUrl()).href) {
      element.pause();
      element.src = url;
      element.currentTime = 0;
      element.load();
    } else if (rewind) {
      element.currentTime = 0;
    }
    element.volume = this.volume;
    // Recorded before the store is told, so the store's change does not load the track again.
    this.position = p;
    const settings = this.store.getState();
    if (settings.backgroundMusicTrackIndex !== p) settings.setBackgroundMusicTrackIndex(p);
    if (settings.backgroundMusicTrackId !== track.id) settings.setBackgroundMusicTrackId(track.id);
    return element;
  }

  // A track whose address cannot be had plays nothing; the next change asks the host again.
  private async loadQuietly(position: number, rewind: boolean): Promise<MusicElement | null> {
    try {
      return await this.load(position, rewind);
    } catch (error) {
      logger.debug("Background music track unavailable", error);
      return null;
    }
  }

  private async play(position: number, rewind: boolean): Promise<void> {
    const element = await this.loadQuietly(position, rewind);
    if (!element) return;
    // Music switched off while the address was on its way: the track is loaded, not started.
    if (!this.store.getState().backgroundMusicEnabled) return;
    if (!rewind && !element.paused && !element.ended) return;
    try {
      await element.play();
    } catch (error) {
      logger.warn("Background music playback was blocked or failed", error);
    }
  }

  private pause(): void {
    if (!this.element) return;
    this.element.pause();
    const settings = this.store.getState();
    settings.setBackgroundMusicTrackIndex(this.position);
    const track = bgmTracks[this.position];
    if (track) settings.setBackgroundMusicTrackId(track.id);
  }

  private nextPosition(): number {
    const count = bgmTracks.length;
    switch (this.playMode) {
      case "repeat-one":
        return this.position;
      case "shuffle": {
        let next = this.position;
        while (next === this.position) next = Math.floor(this.deps.random() * count) % count;
        return next;
      }
      default:
        return (this.position + 1) % count;
    }
  }

  private handleEnded(): void {
    const next = this.nextPosition();
    if (this.store.getState().backgroundMusicEnabled) void this.play(next, true);
  }
}
