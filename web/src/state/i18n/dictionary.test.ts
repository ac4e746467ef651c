import { describe, expect, it } from "vitest";
import { fillPlaceholders } from "./fillPlaceholders";
import { messages } from "./messages";

// Every key of the dictionary, by group, in order.
const expectedGroups: [string, string[]][] = [
  ["appSubtitle", []],
  ["nav", ["showcase", "collection", "customFigures", "tutorials", "settings", "about"]],
  [
    "actions",
    "showShowcase showFigure exitApp cancel confirmExit save apply delete expand collapse reset resetAll restoreDefault restoreMaterialDefault current closeDetail".split(
      " ",
    ),
  ],
  ["language", ["zh", "en", "label"]],
  [
    "quickControls",
    "base show hide effect off backgroundMusic pause play hideBase showBase disableEffect enableEffect pauseMusic playMusic effectHint".split(
      " ",
    ),
  ],
  [
    "settings",
    "title viewResetTitle viewResetDescription autoRotateTitle autoRotateDescription autoStartTitle autoStartDescription autoStartMacosDescription autoStartLinuxDescription soundTitle soundDescription singleWindowTitle singleWindowDescription showcaseWindowTitle showcaseWindowDescription aboutDescription aboutAction".split(
      " ",
    ),
  ],
  [
    "backgroundMusic",
    "title current track choose collapseTracks playMode volume volumeLabel modes.repeat-one modes.sequential modes.shuffle trackNumber currentBadge disable enable".split(
      " ",
    ),
  ],
  [
    "effects",
    "title description type intensity disable enable modes.auto modes.stardust modes.soft-halo modes.floating-motes modes.moon-trail modes.display-glow intensities.subtle intensities.standard intensities.prominent".split(
      " ",
    ),
  ],
  [
    "tone",
    "materialTitle materialDescription displayTitle displayDescription brightness saturation contrast highlightSoftness originalMaterial originalMaterialDescription envIntensity ior".split(
      " ",
    ),
  ],
  [
    "collection",
    "countSuffix localBases localBasesDescription displaying selected freeAsset freeFigure showThisFigure figureFallback assetAction.ready assetAction.downloadable assetAction.downloading assetAction.failed downloadPercent downloadFailed downloadMissingMetadata dismiss".split(
      " ",
    ),
  ],
  [
    "customFigures",
    "title descriptionText localOnly localBadge importFigure importTitle importDescription chooseGlb choosePackage chooseAnother tutorials emptyTitle emptyDescription loading retry display edit editTitle reveal delete export deleteConfirmation deletedActiveFallback close done name libraryMetadataHint description scale verticalOffset rotation meshes triangles largeFileConfirmation copyAndPreview previewLoading previewReady saveFigure saveChanges saving importFailed importComplete importCompleteDescription classification.ready classification.warning classification.unsupported classification.invalid".split(
      " ",
    ),
  ],
  [
    "composer",
    "title description randomize multiShowcase selectedCount themePresets layouts figures bases expandAll presets presetPlaceholder noPresets presetSummary hint layoutsMeta.hero-steps layoutsMeta.single-row layoutsMeta.tiered-rows".split(
      " ",
    ),
  ],
  ["themePacks", ["title", "description", "refresh", "directory", "loading", "noDescription"]],
  [
    "about",
    "version description descriptionMacos descriptionLinux windows macos linux local free updateIdle checkUpdate updateUnavailable updateUnavailableDescription checkingUpdate openingDownload updateCurrent updateAvailable updateError currentVersion latestVersion releaseDate installerSize sha256 updateNotes downloadUpdate downloadOpenError".split(
      " ",
    ),
  ],
  ["exit", ["title", "description"]],
  ["footer", []],
];

const expectedKeys = expectedGroups.flatMap(([group, keys]) =>
  keys.length === 0 ? [group] : keys.map((key) => `${group}.${key}`),
);

// Leaves of the dictionary in order: texts and [label, description] pairs.
function leaves(value: unknown, prefix = ""): [string, string | readonly string[]][] {
  if (typeof value === "string" || Array.isArray(value)) return [[prefix, value]];
  return Object.entries(value as object).flatMap(([key, inner]) =>
    leaves(inner, prefix ? `${prefix}.${key}` : key),
  );
}

const placeholders = (text: string | readonly string[]) =>
  [
    ...[text]
      .flat()
      .join(" ")
      .matchAll(/\{(\w+)\}/g),
  ]
    .map((m) => m[1])
    .sort();

describe("dictionary", () => {
  const zh = leaves(messages.zh);
  const en = leaves(messages.en);

  it("holds the 217 keys of the 16 groups in order, in both languages", () => {
    expect(expectedKeys).toHaveLength(217);
    expect(Object.keys(messages.zh)).toEqual(expectedGroups.map(([group]) => group));
    expect(zh.map(([key]) => key)).toEqual(expectedKeys);
    expect(en.map(([key]) => key)).toEqual(expectedKeys);
  });

  it("has exactly the nine effect and layout pairs, and non-empty texts elsewhere", () => {
    for (const entries of [zh, en]) {
      const pairs = entries.filter(([, value]) => Array.isArray(value)).map(([key]) => key);
      expect(pairs).toEqual(
        expectedKeys.filter(
          (k) => k.startsWith("effects.modes.") || k.startsWith("composer.layoutsMeta."),
        ),
      );
      expect(pairs).toHaveLength(9);
      for (const [key, value] of entries) {
        for (const text of [value].flat()) expect(text.trim(), key).not.toBe("");
        if (Array.isArray(value)) expect(value, key).toHaveLength(2);
      }
    }
  });

  it("uses the same placeholders in both languages", () => {
    zh.forEach(([key, value], index) => {
      expect(placeholders(value), key).toEqual(placeholders(en[index]![1]));
    });
    const used = new Set(en.flatMap(([, value]) => placeholders(value)));
    expect([...used].sort()).toEqual(["count", "layout", "name", "percent", "version"]);
  });

  it("labels the language switch the same in both languages", () => {
    expect(messages.zh.language.zh).toBe("中文");
    expect(messages.en.language.zh).toBe("中文");
    expect(messages.zh.language.en).toBe("EN");
    expect(messages.en.language.en).toBe("EN");
  });
});

describe("fillPlaceholders", () => {
  it("fills a preset summary", () => {
    const layout = messages.en.composer.layoutsMeta["hero-steps"][0];
    expect(fillPlaceholders(messages.en.composer.presetSummary, { count: 3, layout })).toBe(
      "3 figures · Six Stands",
    );
  });

  it.each([
    ["fills only the first occurrence", "{n} and {n}", { n: 1 }, "1 and {n}"],
    ["keeps a placeholder without a value", "{count} · {layout}", { count: 2 }, "2 · {layout}"],
    ["ignores values without a placeholder", "plain", { count: 2 }, "plain"],
    [
      "inserts replacement patterns literally",
      "Delete “{name}”?",
      { name: "$& $1 $$" },
      "Delete “$& $1 $$”?",
    ],
    ["fills in the values' order", "{a}{b}", { b: "{a}", a: "x" }, "x{a}"],
  ])("%s", (_, text, values, expected) => {
    expect(fillPlaceholders(text, values)).toBe(expected);
  });
});
