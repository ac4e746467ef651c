// The background-music player's behaviour, apart from React: one audio element playing the shipped
// tracks, driven by the music settings of the store. The newest load request always wins.
import type { BackgroundMusicPlayMode, PetState } from "@/state/store";
import { logger } from "@/state/logger";
import { whenSettingsLoaded } from "@/state/settingsLoaded";
import { bgmTracks, storedTrackIndex, wrapTrackIndex } from "./bgmTracks";
import { resolveBundledAudioUrl } from "./resolveBundledAudioUrl";
import { loadTrackSource, type TrackSource } from "./trackSource";

/** The part of an audio element the player uses. */
export type MusicElement = Pick<
  HTMLAudioElement,
  | "src"
  | "currentTime"
  | "duration"
  | "error"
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
  /** What the element plays for a track's address (inside the shell a blob: copy of the file). */
  loadSource: (url: string) => Promise<TrackSource>;
  /** Uniform in [0, 1), for the shuffle mode. */
  random: () => number;
  /** The page's address, against which the element's source is compared. */
  baseUrl: () => string;
  /** Resolves once the saved settings are in the store; the player does nothing before. */
  settingsLoaded: () => Promise<void>;
}

const defaultDeps: MusicPlayerDeps = {
  createElement: () => new Audio(),
  resolveUrl: resolveBundledAudioUrl,
  loadSource: loadTrackSource,
  random: Math.random,
  baseUrl: () => window.location.href,
  settingsLoaded: whenSettingsLoaded,
};

export class BackgroundMusicPlayerCore {
  private readonly deps: MusicPlayerDeps;
  private element: MusicElement | null = null;
  /** The track address the element holds (absolute), and what it plays for it. */
  private heldUrl: string | null = null;
  private heldSource: TrackSource | null = null;
  private volume = 1;
  private position = 0;
  private playMode: BackgroundMusicPlayMode = "repeat-one";
  private requests = 0;
  private unsubscribe: (() => void) | null = null;
  private running = false;
  /** Starts of playback so far (for the test probe). */
  private starts = 0;
  private readonly onEnded = () => this.handleEnded();

  constructor(
    private readonly store: MusicSettingsStore,
    deps: Partial<MusicPlayerDeps> = {},
  ) {
    this.deps = { ...defaultDeps, ...deps };
    this.takeSettings(store.getState());
  }

  private takeSettings(settings: MusicSettings): void {
    this.volume = settings.backgroundMusicVolume;
    this.position = wrapTrackIndex(settings.backgroundMusicTrackIndex);
    this.playMode = settings.backgroundMusicPlayMode;
  }

  /**
   * Follows the store once the saved settings have loaded, and then starts playing when music is
   * on: the store's defaults (music on) must not sound for a moment when music was saved as off.
   * Resolves when the player follows the store.
   */
  async start(): Promise<void> {
    if (this.running) return;
    this.running = true;
    await this.deps.settingsLoaded();
    if (!this.running || this.unsubscribe) return;
    const settings = this.store.getState();
    this.takeSettings(settings);
    this.unsubscribe = this.store.subscribe((state, previous) => this.react(state, previous));
    if (settings.backgroundMusicEnabled) void this.play(storedTrackIndex(settings), false);
  }

  /** Stops following the store and releases the file. */
  stop(): void {
    this.running = false;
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
    this.letGoOfSource();
  }

  private letGoOfSource(): void {
    this.heldSource?.release();
    this.heldSource = null;
    this.heldUrl = null;
  }

  /**
   * What the desktop suite's probe reads of the player (the element lives in no document), and a
   * way to move the playing time.
   */
  probeView() {
    const element = this.element;
    return {
      // Once true, the player has taken the saved settings and decided whether to play.
      following: this.unsubscribe !== null,
      starts: this.starts,
      position: this.position,
      currentTime: element?.currentTime ?? null,
      duration: element?.duration ?? null,
      paused: element?.paused ?? null,
      error: element?.error?.code ?? null,
      seek: (seconds: number) => {
        if (this.element) this.element.currentTime = seconds;
      },
    };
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

    const address = new URL(url, this.deps.baseUrl()).href;
    if (this.heldUrl !== address) {
      const source = await this.deps.loadSource(url);
      if (request !== this.requests) {
        source.release();
        return null;
      }
      element.pause();
      element.src = source.src;
      element.currentTime = 0;
      element.load();
      // The element has let go of the previous track's copy.
      this.letGoOfSource();
      this.heldSource = source;
      this.heldUrl = address;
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
      this.starts += 1;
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
