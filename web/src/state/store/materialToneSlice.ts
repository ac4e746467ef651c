import { roundClamp, type Range } from "./numeric";
import type { SliceCreator } from "./slice";
import type {
  MaterialStyle,
  MaterialToneSlice,
  OriginalMaterialSettings,
  ToneRecord,
} from "./types";

export const toneDefaults: Readonly<ToneRecord> = {
  brightness: 1.21,
  saturation: 1.32,
  contrast: 1.17,
  highlightSoftness: 0.76,
};
export const toneRanges: Readonly<Record<keyof ToneRecord, Range>> = {
  brightness: [0.75, 1.35],
  saturation: [0.65, 1.55],
  contrast: [0.8, 1.3],
  highlightSoftness: [0, 1],
};
export const originalMaterialDefaults: Readonly<OriginalMaterialSettings> = {
  envIntensity: 1.6,
  ior: 1.3,
};
export const envIntensityRange: Range = [0, 2.5];
export const iorRange: Range = [1, 2.33];
export const displayToneSettingsVersion = 8;
export const originalMaterialSettingsVersion = 1;

/** The four display fields that always mirror the current material's tone. */
export function displayToneFields(tone: ToneRecord) {
  return {
    displayBrightness: tone.brightness,
    displaySaturation: tone.saturation,
    displayContrast: tone.contrast,
    displayHighlightSoftness: tone.highlightSoftness,
  };
}

const displayFieldOf: Record<keyof ToneRecord, keyof ReturnType<typeof displayToneFields>> = {
  brightness: "displayBrightness",
  saturation: "displaySaturation",
  contrast: "displayContrast",
  highlightSoftness: "displayHighlightSoftness",
};

export const createMaterialToneSlice: SliceCreator<MaterialToneSlice> = (set, get) => {
  const save = (
    partial:
      Partial<MaterialToneSlice> | ((state: MaterialToneSlice) => Partial<MaterialToneSlice>),
  ) => {
    set(partial);
    get()._saveSettings();
  };
  const setTone = (field: keyof ToneRecord) => (value: number) =>
    save((state) => {
      const toneValue = roundClamp(value, toneRanges[field]);
      const current = state.displayToneByMaterial[state.materialStyle] ?? toneDefaults;
      return {
        [displayFieldOf[field]]: toneValue,
        displayToneByMaterial: {
          ...state.displayToneByMaterial,
          [state.materialStyle]: { ...current, [field]: toneValue },
        },
      };
    });
  const setOriginal = (field: keyof OriginalMaterialSettings, range: Range) => (value: number) =>
    save((state) => ({
      originalMaterialSettings: {
        ...state.originalMaterialSettings,
        [field]: roundClamp(value, range),
      },
      originalMaterialSettingsVersion,
    }));

  return {
    materialStyle: "soft_matte",
    originalMaterialSettings: { ...originalMaterialDefaults },
    originalMaterialSettingsVersion,
    displayToneByMaterial: { original: { ...toneDefaults }, soft_matte: { ...toneDefaults } },
    ...displayToneFields(toneDefaults),
    displayToneSettingsVersion,

    setOriginalMaterialEnvIntensity: setOriginal("envIntensity", envIntensityRange),
    setOriginalMaterialIor: setOriginal("ior", iorRange),
    resetOriginalMaterialSettings: () =>
      save({
        originalMaterialSettings: { ...originalMaterialDefaults },
        originalMaterialSettingsVersion,
      }),
    setMaterialStyle: (style: MaterialStyle) =>
      save((state) => ({
        materialStyle: style,
        ...displayToneFields(state.displayToneByMaterial[style] ?? toneDefaults),
      })),
    setDisplayBrightness: setTone("brightness"),
    setDisplaySaturation: setTone("saturation"),
    setDisplayContrast: setTone("contrast"),
    setDisplayHighlightSoftness: setTone("highlightSoftness"),
    resetDisplayTone: () =>
      save((state) => ({
        displayToneByMaterial: {
          ...state.displayToneByMaterial,
          [state.materialStyle]: { ...toneDefaults },
        },
        ...displayToneFields(toneDefaults),
        displayToneSettingsVersion,
      })),
  };
};
