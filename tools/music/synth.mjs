// Synthesises one calm instrumental loop as a 16-bit mono WAV file.
// Usage: node tools/music/synth.mjs <track number 1-10> <out.wav>
// Everything is computed from the track's plan and a seeded random source,
// so a track comes out the same on every run. Note tails wrap around the
// end of the loop and the reverb runs over two passes, so the end of the
// file flows into its start when the player repeats it.
import fs from "node:fs";
import { TRACKS } from "./plans.mjs";

const RATE = 44100;
const TAU = Math.PI * 2;

function random(seed) {
  let s = seed >>> 0;
  return () => {
    // mulberry32
    s = (s + 0x6d2b79f5) >>> 0;
    let t = s;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const midiHz = (m) => 440 * 2 ** ((m - 69) / 12);

// ---- instruments: each returns samples for one note -----------------------

function envelope(t, attack, decay, length, release = 0.3) {
  const a = t < attack ? t / attack : 1;
  const d = Math.exp(-(t - Math.min(t, attack)) / decay);
  const r = t > length ? Math.max(0, 1 - (t - length) / release) : 1;
  return a * d * r;
}

const INSTRUMENTS = {
  // Soft electric piano: a two-operator FM tone whose brightness fades.
  epiano(f, length, rnd) {
    const total = length + 1.2;
    const out = new Float32Array(Math.ceil(total * RATE));
    const phase = rnd() * TAU;
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      const index = 1.2 * Math.exp(-t * 2.5) + 0.15;
      const mod = Math.sin(TAU * f * t + phase) * index;
      const tine = Math.sin(TAU * f * 4.01 * t) * 0.08 * Math.exp(-t * 9);
      out[i] = (Math.sin(TAU * f * t + mod) + tine) * envelope(t, 0.006, 1.4, length, 0.5);
    }
    return out;
  },
  // Warm pad: a handful of slightly detuned harmonics, slow in and out.
  pad(f, length, rnd) {
    const total = length + 2;
    const out = new Float32Array(Math.ceil(total * RATE));
    const partials = [1, 2, 3, 4, 5];
    const phases = partials.map(() => [rnd() * TAU, rnd() * TAU]);
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      let v = 0;
      partials.forEach((n, k) => {
        const amp = 1 / n ** 1.7;
        v += amp * Math.sin(TAU * f * n * 1.0015 * t + phases[k][0]);
        v += amp * Math.sin(TAU * f * n * 0.9985 * t + phases[k][1]);
      });
      const swell = Math.min(1, t / 1.2) * (t > length ? Math.max(0, 1 - (t - length) / 1.8) : 1);
      out[i] = v * 0.32 * swell * (1 + 0.06 * Math.sin(TAU * 0.3 * t));
    }
    return out;
  },
  // Plucked string (Karplus-Strong) for harp and guitar-like arpeggios.
  pluck(f, length, rnd) {
    const total = length + 1.5;
    const out = new Float32Array(Math.ceil(total * RATE));
    const period = Math.max(2, Math.round(RATE / f));
    const line = new Float32Array(period);
    for (let i = 0; i < period; i++) line[i] = rnd() * 2 - 1;
    // Soften the initial burst for a rounder, nylon-like attack.
    for (let pass = 0; pass < 3; pass++) {
      for (let i = 1; i < period; i++) line[i] = (line[i] + line[i - 1]) * 0.5;
    }
    let idx = 0;
    for (let i = 0; i < out.length; i++) {
      const next = (idx + 1) % period;
      const v = line[idx];
      line[idx] = (v + line[next]) * 0.5 * 0.9965;
      idx = next;
      const t = i / RATE;
      const release = t > length + 0.8 ? Math.max(0, 1 - (t - length - 0.8) / 0.7) : 1;
      out[i] = v * 1.6 * release;
    }
    return out;
  },
  // Bell / celesta: inharmonic partials with their own decays.
  bell(f, length) {
    const total = Math.max(length, 0.5) + 2.2;
    const out = new Float32Array(Math.ceil(total * RATE));
    const parts = [
      [1, 1, 1.6],
      [2, 0.35, 1.0],
      [2.76, 0.22, 0.6],
      [5.4, 0.08, 0.3],
    ];
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      let v = 0;
      for (const [ratio, amp, decay] of parts)
        v += amp * Math.sin(TAU * f * ratio * t) * Math.exp(-t / decay);
      out[i] = v * Math.min(1, t / 0.003) * 0.7 * (t > total - 0.3 ? (total - t) / 0.3 : 1);
    }
    return out;
  },
  // Music box: bright short tine with a quick decay.
  musicbox(f, length) {
    const total = Math.max(length, 0.4) + 1.4;
    const out = new Float32Array(Math.ceil(total * RATE));
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      const v =
        Math.sin(TAU * f * t) +
        0.25 * Math.sin(TAU * f * 3 * t) * Math.exp(-t * 6) +
        0.1 * Math.sin(TAU * f * 5.9 * t) * Math.exp(-t * 14);
      out[i] =
        v *
        Math.exp(-t / 0.9) *
        Math.min(1, t / 0.002) *
        0.7 *
        (t > total - 0.2 ? (total - t) / 0.2 : 1);
    }
    return out;
  },
  // Round bass: sine with a little second harmonic.
  bass(f, length) {
    const total = length + 0.4;
    const out = new Float32Array(Math.ceil(total * RATE));
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      const v = Math.sin(TAU * f * t) + 0.25 * Math.sin(TAU * f * 2 * t);
      out[i] = v * envelope(t, 0.02, 2.5, length, 0.3) * 0.9;
    }
    return out;
  },
  // Brushed shaker: a short burst of softened noise.
  shaker(_f, _length, rnd) {
    const out = new Float32Array(Math.ceil(0.09 * RATE));
    let last = 0;
    for (let i = 0; i < out.length; i++) {
      const t = i / RATE;
      const noise = rnd() * 2 - 1;
      const high = noise - last;
      last = noise;
      out[i] = high * Math.exp(-t / 0.025) * Math.min(1, t / 0.004) * 0.5;
    }
    return out;
  },
};

// ---- harmony ---------------------------------------------------------------

const MODES = {
  major: [0, 2, 4, 5, 7, 9, 11],
  minor: [0, 2, 3, 5, 7, 8, 10],
  dorian: [0, 2, 3, 5, 7, 9, 10],
  mixolydian: [0, 2, 4, 5, 7, 9, 10],
};

/** Scale degree (1-7, may exceed) to a MIDI note in the track's key. */
function degreeNote(plan, degree, octave = 0) {
  const scale = MODES[plan.mode];
  const d = degree - 1;
  const wrap = Math.floor(d / 7);
  return plan.root + scale[((d % 7) + 7) % 7] + 12 * (wrap + octave);
}

/** Chord tones stacked in thirds; `size` 3 (triad) or 4 (seventh). */
function chordNotes(plan, degree, size) {
  const notes = [];
  for (let k = 0; k < size; k++) notes.push(degreeNote(plan, degree + 2 * k));
  return notes;
}

/** Keeps a voicing inside a comfortable middle range. */
function voice(notes, low, high) {
  return notes
    .map((n) => {
      let m = n;
      while (m < low) m += 12;
      while (m > high) m -= 12;
      return m;
    })
    .sort((a, b) => a - b);
}

// ---- arrangement -------------------------------------------------------------

function render(plan) {
  const rnd = random(plan.seed);
  const beat = 60 / plan.bpm;
  const bar = beat * plan.meter;
  const progression = plan.chords;
  let bars = progression.length;
  while (bars * bar < plan.minSeconds) bars += progression.length;
  const seconds = bars * bar;
  const length = Math.round(seconds * RATE);
  const dry = new Float32Array(length);

  const add = (instrument, midi, start, dur, gain) => {
    const note = INSTRUMENTS[instrument](midiHz(midi), dur, rnd);
    const offset = Math.round(start * RATE);
    for (let i = 0; i < note.length; i++) dry[(offset + i) % length] += note[i] * gain;
  };

  // Melody phrases: two-bar cells, reused in an A A' B A shape.
  const cells = plan.melody ? [makeCell(plan, rnd), makeCell(plan, rnd), makeCell(plan, rnd)] : [];
  const shape = [0, 1, 2, 0];

  for (let b = 0; b < bars; b++) {
    const t0 = b * bar;
    const [degree, size = 3] = progression[b % progression.length];
    const chord = voice(
      chordNotes(plan, degree, size),
      plan.chordLow ?? 55,
      (plan.chordLow ?? 55) + 14,
    );
    const half = b >= bars / 2;

    if (plan.chordInstrument === "pad") {
      for (const n of chord) add("pad", n, t0, bar * 0.98, 0.11);
    } else if (plan.chordInstrument === "epiano") {
      // Gentle comping: a full chord on the downbeat, a lighter one later.
      chord.forEach((n, i) => add("epiano", n, t0 + i * 0.012, bar * 0.55, 0.13));
      const later = plan.meter === 3 ? 2 : 2.5;
      chord.forEach((n, i) => add("epiano", n, t0 + later * beat + i * 0.01, bar * 0.3, 0.08));
    }
    if (plan.pad && plan.chordInstrument !== "pad") {
      for (const n of chord) add("pad", n - 12, t0, bar * 0.98, 0.05);
    }
    if (plan.arp) {
      const steps = plan.meter * 2;
      const pattern = [0, 1, 2, 3 % chord.length, 2, 1];
      for (let s = 0; s < steps; s++) {
        const n = chord[pattern[s % pattern.length] % chord.length] + (plan.arpOctave ?? 12);
        add(plan.arp, n, t0 + s * (beat / 2), beat * 0.9, s % 2 === 0 ? 0.1 : 0.075);
      }
    }
    if (plan.bass) {
      const root = degreeNote(plan, degree, -2);
      const low = root < 36 ? root + 12 : root;
      add("bass", low, t0, beat * (plan.meter - 0.5), 0.2);
      if (plan.meter === 4) add("bass", low + 7, t0 + 2.5 * beat, beat * 1.2, 0.12);
    }
    if (plan.shaker) {
      for (let s = 0; s < plan.meter * 2; s++)
        add("shaker", 0, t0 + s * (beat / 2), 0.09, s % 2 ? 0.05 : 0.03);
    }
    // The melody enters in the second half and reuses its cells.
    if (cells.length > 0 && (half || plan.melodyThroughout) && b % 2 === 0) {
      const cell = cells[shape[(b / 2) % shape.length]];
      for (const [at, dur, step] of cell) {
        const chordHere = voice(
          chordNotes(
            plan,
            progression[(b + (at >= plan.meter ? 1 : 0)) % progression.length][0],
            3,
          ),
          60,
          74,
        );
        const pitch = step === null ? null : melodyNote(plan, chordHere, step);
        if (pitch !== null)
          add(plan.melody, pitch, t0 + at * beat, dur * beat, plan.melodyGain ?? 0.16);
      }
    }
  }
  return { dry, seconds };
}

/** A two-bar rhythm cell: [beat offset, length in beats, melodic step]. */
function makeCell(plan, rnd) {
  const rhythms =
    plan.meter === 3
      ? [
          [1, 1, 1, 2, 1],
          [2, 1, 1.5, 0.5, 1],
          [1, 0.5, 0.5, 1, 3],
        ]
      : [
          [1, 1, 2, 1.5, 0.5, 2],
          [2, 1, 1, 3, 1],
          [0.5, 0.5, 1, 2, 2, 2],
          [1.5, 0.5, 2, 1, 1, 2],
        ];
  const rhythm = rhythms[Math.floor(rnd() * rhythms.length)];
  const cell = [];
  let at = 0;
  let step = Math.floor(rnd() * 3);
  for (const dur of rhythm) {
    // Mostly stepwise motion; an occasional rest keeps it unhurried.
    const rest = rnd() < 0.12 && at > 0;
    step += Math.floor(rnd() * 3) - 1;
    step = Math.max(-1, Math.min(5, step));
    cell.push([at, dur, rest ? null : step]);
    at += dur;
  }
  return cell;
}

/** Maps a melodic step onto the pentatonic notes near the current chord. */
function melodyNote(plan, chord, step) {
  const scale = MODES[plan.mode];
  const penta =
    plan.mode === "major" || plan.mode === "mixolydian" ? [0, 1, 2, 4, 5] : [0, 2, 3, 4, 6];
  const base = chord[0] + 12;
  const pool = [];
  for (let o = -1; o <= 2; o++)
    for (const k of penta) pool.push(plan.root + scale[k] + 12 * (o + 1));
  const candidates = pool.filter((n) => n >= base - 3 && n <= base + 14).sort((a, b) => a - b);
  return candidates[Math.max(0, Math.min(candidates.length - 1, step + 1))];
}

// ---- reverb (Schroeder: parallel combs, then allpasses) -------------------

function reverb(input, mix) {
  const combs = [1557, 1617, 1491, 1422, 1277, 1356].map((n) => ({
    buf: new Float32Array(n),
    idx: 0,
    store: 0,
  }));
  const allpasses = [556, 441, 341].map((n) => ({ buf: new Float32Array(n), idx: 0 }));
  const out = new Float32Array(input.length);
  const feedback = 0.84;
  const damp = 0.3;
  for (let i = 0; i < input.length; i++) {
    const x = input[i] * 0.12;
    let sum = 0;
    for (const c of combs) {
      const y = c.buf[c.idx];
      c.store = y * (1 - damp) + c.store * damp;
      c.buf[c.idx] = x + c.store * feedback;
      c.idx = (c.idx + 1) % c.buf.length;
      sum += y;
    }
    for (const a of allpasses) {
      const y = a.buf[a.idx];
      a.buf[a.idx] = sum + y * 0.5;
      a.idx = (a.idx + 1) % a.buf.length;
      sum = y - sum;
    }
    out[i] = input[i] * (1 - mix) + sum * mix;
  }
  return out;
}

function wav(samples) {
  const data = Buffer.alloc(samples.length * 2);
  let peak = 0;
  for (const v of samples) peak = Math.max(peak, Math.abs(v));
  const scale = peak > 0 ? 0.8 / peak : 1;
  for (let i = 0; i < samples.length; i++)
    data.writeInt16LE(Math.round(Math.max(-1, Math.min(1, samples[i] * scale)) * 32767), i * 2);
  const header = Buffer.alloc(44);
  header.write("RIFF", 0);
  header.writeUInt32LE(36 + data.length, 4);
  header.write("WAVE", 8);
  header.write("fmt ", 12);
  header.writeUInt32LE(16, 16);
  header.writeUInt16LE(1, 20);
  header.writeUInt16LE(1, 22);
  header.writeUInt32LE(RATE, 24);
  header.writeUInt32LE(RATE * 2, 28);
  header.writeUInt16LE(2, 32);
  header.writeUInt16LE(16, 34);
  header.write("data", 36);
  header.writeUInt32LE(data.length, 40);
  return Buffer.concat([header, data]);
}

export function synthesise(number) {
  const plan = TRACKS[number - 1];
  if (!plan) throw new Error(`no track ${number}`);
  const { dry, seconds } = render(plan);
  // Two passes of the loop through the reverb; keep the second, whose tail
  // carries over from the first exactly as it will when the track repeats.
  const twice = new Float32Array(dry.length * 2);
  twice.set(dry, 0);
  twice.set(dry, dry.length);
  const wet = reverb(twice, plan.reverb ?? 0.28).subarray(dry.length);
  return { wav: wav(wet), seconds };
}

if (process.argv[1] && process.argv[1].endsWith("synth.mjs")) {
  const [number, out] = process.argv.slice(2);
  const { wav: bytes, seconds } = synthesise(Number(number));
  fs.writeFileSync(out, bytes);
  console.log(`track ${number}: ${seconds.toFixed(1)} s`);
}
