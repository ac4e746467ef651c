import { describe, expect, it } from "vitest";
import { mergeForLoad, mergeForSave, settingsGroups, type SyncedSettings } from "./saveMerge";
import { persistedSettingsKeys } from "./appSettings";

type Settings = Record<string, unknown>;

/**
 * What happens, in order: this window changes keys (mine), the other window writes keys to the
 * file (theirs), this window saves (the file and the record change only when the write succeeds),
 * or this window reloads the file.
 */
type Step =
  { mine: Settings } | { theirs: Settings } | { save: "written" | "failed" } | { reload: true };

const base: Settings = {
  language: "en",
  soundEnabled: false,
  singleWindowSize: 1.1,
  windowSize: 1.1,
  showcasePetIds: ["zibbo-01", "zibbo-02"],
  showcaseLayoutId: "hero-steps",
  showcaseFigureOffsets: {},
  backgroundMusicTrackIndex: 3,
  backgroundMusicTrackId: "track-04.mp3",
  backgroundMusicPlayMode: "repeat-one",
};

/** Runs the steps from a window that loaded `base`; answers the object its last save wrote. */
function run(steps: Step[]): Settings {
  let file = { ...base };
  let own = { ...base };
  let synced: SyncedSettings | null = { file: { ...base }, own: { ...base } };
  let written: Settings = {};
  for (const step of steps) {
    if ("mine" in step) own = { ...own, ...step.mine };
    if ("theirs" in step) file = { ...file, ...step.theirs };
    if ("save" in step) {
      const merge = mergeForSave(own, synced, file);
      written = merge.settings;
      if (step.save === "written") [file, synced] = [merge.settings, merge.synced];
    }
    if ("reload" in step) {
      const merge = mergeForLoad(own, synced, file);
      own = { ...(merge.settings as Settings) }; // the loader keeps these values as they are
      synced = merge.synced(own);
    }
  }
  return written;
}

const save = { save: "written" } as const;
const failed = { save: "failed" } as const;
const reload = { reload: true } as const;
const size = (value: number) => ({ singleWindowSize: value, windowSize: value });

describe("mergeForSave", () => {
  it.each<[string, Step[], Settings]>([
    [
      "only mine changed",
      [{ mine: { soundEnabled: true } }, save],
      { ...base, soundEnabled: true },
    ],
    ["only theirs changed", [{ theirs: { language: "zh" } }, save], { ...base, language: "zh" }],
    [
      "both changed other keys",
      [{ mine: { soundEnabled: true } }, { theirs: { language: "zh" } }, save],
      { ...base, soundEnabled: true, language: "zh" },
    ],
    [
      "both changed one key: mine, saved last",
      [{ mine: size(1.3) }, { theirs: size(1.6) }, save],
      size(1.3),
    ],
    [
      "a group both changed in other keys: mine whole",
      [
        { mine: { showcaseFigureOffsets: { "zibbo-01": { x: 0.5, z: 0 } } } },
        { theirs: { showcasePetIds: ["kestu1"], showcaseLayoutId: "single-row" } },
        save,
      ],
      {
        showcasePetIds: base.showcasePetIds,
        showcaseLayoutId: "hero-steps",
        showcaseFigureOffsets: { "zibbo-01": { x: 0.5, z: 0 } },
      },
    ],
    [
      "a group only theirs changed: theirs whole",
      [
        { mine: { soundEnabled: true } },
        { theirs: { backgroundMusicTrackIndex: 5, backgroundMusicTrackId: "track-06.mp3" } },
        save,
      ],
      { soundEnabled: true, backgroundMusicTrackIndex: 5, backgroundMusicTrackId: "track-06.mp3" },
    ],
    [
      "the music track mine, the play mode theirs: mine whole",
      [
        { mine: { backgroundMusicTrackIndex: 1, backgroundMusicTrackId: "track-02.mp3" } },
        { theirs: { backgroundMusicPlayMode: "shuffle" } },
        save,
      ],
      {
        backgroundMusicTrackIndex: 1,
        backgroundMusicTrackId: "track-02.mp3",
        backgroundMusicPlayMode: "repeat-one",
      },
    ],
    [
      "theirs taken once is taken again until a reload",
      [{ theirs: { language: "zh" } }, save, { mine: { soundEnabled: true } }, save],
      { language: "zh", soundEnabled: true },
    ],
    [
      "a failed write: the next save writes it again",
      [{ mine: { soundEnabled: true } }, failed, { mine: size(1.3) }, save],
      { soundEnabled: true, ...size(1.3) },
    ],
    [
      "a failed write, then a reload of the other's save",
      [{ mine: { soundEnabled: true } }, failed, { theirs: size(1.4) }, reload, save],
      { soundEnabled: true, ...size(1.4) },
    ],
    [
      "a reload between: mine changed back after it",
      [{ theirs: { language: "zh" } }, reload, { mine: { language: "en" } }, save],
      { language: "en" },
    ],
    [
      "a reload between: theirs changed again after it",
      [{ theirs: size(1.4) }, reload, { theirs: size(1.5) }, save],
      size(1.5),
    ],
  ])("%s", (_case, steps, expected) => {
    expect(run(steps)).toMatchObject(expected);
  });

  it("writes this window's values whole before any synchronisation or over a damaged file", () => {
    const own = { ...base, soundEnabled: true };
    expect(mergeForSave(own, null, { ...base, language: "zh" }).settings).toEqual(own);
    const synced = { file: base, own: base };
    expect(mergeForSave(own, synced, null).settings).toEqual(own);
  });
});

describe("settingsGroups", () => {
  it("names saved keys, each in one group at most", () => {
    const keys = settingsGroups.flat();
    expect(
      keys.filter((key) => !(persistedSettingsKeys as readonly string[]).includes(key)),
    ).toEqual([]);
    expect(new Set(keys).size).toBe(keys.length);
  });
});
