// The interface's short synthesised sounds. Silent (and no audio context is created) unless
// sound effects are switched on.
import { useCallback, useMemo, useRef } from "react";
import { logger } from "./logger";
import { usePetStore } from "./store/usePetStore";

type Ramp = "linear" | "exponential";
interface Step {
  at: number;
  value: number;
  ramp?: Ramp;
}
interface SoundShape {
  volume: number;
  wave: OscillatorType;
  length: number;
  frequency: Step[];
  gain: (v: number) => Step[];
}

export const uiSoundShapes: Record<"pop" | "boing" | "click" | "hello", SoundShape> = {
  pop: {
    volume: 0.3,
    wave: "sine",
    length: 0.1,
    frequency: [
      { at: 0, value: 800 },
      { at: 0.1, value: 100, ramp: "exponential" },
    ],
    gain: (v) => [
      { at: 0, value: v },
      { at: 0.1, value: 0.01, ramp: "exponential" },
    ],
  },
  boing: {
    volume: 0.3,
    wave: "sine",
    length: 0.3,
    frequency: [
      { at: 0, value: 200 },
      { at: 0.1, value: 600, ramp: "linear" },
      { at: 0.3, value: 200, ramp: "exponential" },
    ],
    gain: (v) => [
      { at: 0, value: 0 },
      { at: 0.05, value: v, ramp: "linear" },
      { at: 0.3, value: 0.01, ramp: "exponential" },
    ],
  },
  click: {
    volume: 0.2,
    wave: "square",
    length: 0.05,
    frequency: [{ at: 0, value: 600 }],
    gain: (v) => [
      { at: 0, value: v },
      { at: 0.05, value: 0.01, ramp: "exponential" },
    ],
  },
  hello: {
    volume: 0.25,
    wave: "sine",
    length: 0.4,
    frequency: [
      { at: 0, value: 400 },
      { at: 0.15, value: 600, ramp: "linear" },
      { at: 0.3, value: 500, ramp: "linear" },
    ],
    gain: (v) => [
      { at: 0, value: 0 },
      { at: 0.05, value: v, ramp: "linear" },
      { at: 0.4, value: 0.01, ramp: "exponential" },
    ],
  },
};

function schedule(param: AudioParam, steps: Step[], t: number): void {
  for (const step of steps) {
    if (step.ramp === "linear") param.linearRampToValueAtTime(step.value, t + step.at);
    else if (step.ramp === "exponential")
      param.exponentialRampToValueAtTime(step.value, t + step.at);
    else param.setValueAtTime(step.value, t + step.at);
  }
}

type AudioContextClass = typeof AudioContext;

function audioContextClass(): AudioContextClass | undefined {
  const w = window as unknown as {
    AudioContext?: AudioContextClass;
    webkitAudioContext?: AudioContextClass;
  };
  return w.AudioContext ?? w.webkitAudioContext;
}

/** Plays one sound on the given context. */
export function playShape(context: AudioContext, shape: SoundShape, volume?: number): void {
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = shape.wave;
  oscillator.connect(gain);
  gain.connect(context.destination);
  const t = context.currentTime;
  schedule(oscillator.frequency, shape.frequency, t);
  schedule(gain.gain, shape.gain(volume ?? shape.volume), t);
  oscillator.start(t);
  oscillator.stop(t + shape.length);
}

const soundEffectsOn = () => usePetStore.getState().soundEnabled;

let soundsStarted = 0;

/** How many sounds this page has started (the desktop tests read it through their probe). */
export function startedSoundCount(): number {
  return soundsStarted;
}
const logAudioFailure = (error: unknown) => logger.debug("Audio play failed", error);

/**
 * The four interface sounds for a component, each with its own audio context. `isEnabled` is read
 * at each call, so the sound setting may change between renders without re-creating the
 * functions. By default the store's sound switch decides and failures go to the debug log.
 */
export function useUiSounds(
  isEnabled: () => boolean = soundEffectsOn,
  onFailure: (error: unknown) => void = logAudioFailure,
) {
  const context = useRef<AudioContext | null>(null);
  const play = useCallback(
    (shape: SoundShape, volume?: number) => {
      if (!isEnabled()) return;
      soundsStarted++;
      try {
        if (!context.current) {
          const Context = audioContextClass();
          if (!Context) throw new Error("Web Audio unavailable");
          context.current = new Context();
        }
        playShape(context.current, shape, volume);
      } catch (error) {
        onFailure(error);
      }
    },
    [isEnabled, onFailure],
  );
  return useMemo(
    () => ({
      playPop: (v?: number) => play(uiSoundShapes.pop, v),
      playBoing: (v?: number) => play(uiSoundShapes.boing, v),
      playClick: (v?: number) => play(uiSoundShapes.click, v),
      playHello: (v?: number) => play(uiSoundShapes.hello, v),
    }),
    [play],
  );
}
