// The settings store's state: six slices merged into one object per window.
import type { PetRecord } from "../registry";
import type { Range } from "./numeric";
import type { BackgroundMode, LayoutId } from "./showcaseRules";

export type Language = "zh" | "en";
export type DisplayMode = "single" | "showcase";
export type MaterialStyle = "soft_matte" | "original";
export type BackgroundMusicPlayMode = "repeat-one" | "sequential" | "shuffle";
export type DisplayEffectMode =
  "auto" | "stardust" | "soft-halo" | "floating-motes" | "moon-trail" | "display-glow";
export type DisplayEffectIntensity = "subtle" | "standard" | "prominent";
export type CornerPosition = "bottom-right" | "bottom-left" | "top-right" | "top-left" | "center";

export interface ToneRecord {
  brightness: number;
  saturation: number;
  contrast: number;
  highlightSoftness: number;
}

export interface OriginalMaterialSettings {
  envIntensity: number;
  ior: number;
}

export interface FigureOffset {
  x: number;
  z: number;
}

export interface FigureRotation {
  x: number;
  y: number;
}

export interface SavedPreset {
  id: string;
  name: string;
  showcasePetIds: string[];
  showcaseLayoutId: string;
  showcaseBaseId: string;
  showcaseBackdropId: string;
  // A preset loaded from a file keeps whatever else it carried; it is checked only when applied.
  [extra: string]: unknown;
}

export interface CoreSlice {
  language: Language;
  currentPet: PetRecord;
  scale: number;
  scaleRange: Range;
  singleWindowSize: number;
  showcaseWindowSize: number;
  windowSizeRange: Range;
  modelOffsetY: number;
  modelOffsetYRange: Range;
  stageOffsetX: number;
  stageOffsetY: number;
  stageOffsetRange: Range;
  stageOffsetMigrationVersion: number;
  /** Set once the loader has upgraded the defaults of earlier versions; saved with the settings. */
  legacyValueUpgradesVersion: number;
  position: string;
  settingsOpen: boolean;
  isInteracting: boolean;
  _safetyTimer: ReturnType<typeof setTimeout> | null;
  viewResetNonce: number;
  modelLoadNonce: number;
  displayMode: DisplayMode;

  setLanguage: (language: Language) => void;
  setCurrentPet: (pet: PetRecord) => void;
  setScale: (scale: number) => void;
  setSingleWindowSize: (size: number) => void;
  setShowcaseWindowSize: (size: number) => void;
  setModelOffsetY: (offset: number) => void;
  setStageOffset: (x: number, y: number) => void;
  completeStageOffsetMigration: () => void;
  setPosition: (position: string) => void;
  toggleSettings: () => void;
  setInteracting: (interacting: boolean) => void;
  interact: () => void;
  resetView: () => void;
  retryModelLoad: () => void;
  setDisplayMode: (mode: DisplayMode) => void;
}

export interface AudioEffectsSlice {
  soundEnabled: boolean;
  backgroundMusicEnabled: boolean;
  backgroundMusicTrackIndex: number;
  backgroundMusicTrackId: string;
  backgroundMusicVolume: number;
  backgroundMusicPlayMode: BackgroundMusicPlayMode;
  displayEffectEnabled: boolean;
  displayEffectMode: DisplayEffectMode;
  displayEffectIntensity: DisplayEffectIntensity;
  autoRotate: boolean;
  autoRotatePreferenceSet: boolean;

  toggleSound: () => void;
  setBackgroundMusicEnabled: (enabled: boolean) => void;
  toggleBackgroundMusic: () => void;
  setBackgroundMusicTrackIndex: (index: number) => void;
  setBackgroundMusicTrackId: (trackId: string) => void;
  setBackgroundMusicVolume: (volume: number) => void;
  setBackgroundMusicPlayMode: (mode: BackgroundMusicPlayMode) => void;
  setDisplayEffectEnabled: (enabled: boolean) => void;
  toggleDisplayEffectEnabled: () => void;
  setDisplayEffectMode: (mode: DisplayEffectMode) => void;
  setDisplayEffectIntensity: (intensity: DisplayEffectIntensity) => void;
  toggleAutoRotate: () => void;
}

export interface MaterialToneSlice {
  materialStyle: MaterialStyle;
  originalMaterialSettings: OriginalMaterialSettings;
  originalMaterialSettingsVersion: number;
  displayToneByMaterial: Record<MaterialStyle, ToneRecord>;
  displayBrightness: number;
  displaySaturation: number;
  displayContrast: number;
  displayHighlightSoftness: number;
  displayToneSettingsVersion: number;

  setOriginalMaterialEnvIntensity: (value: number) => void;
  setOriginalMaterialIor: (value: number) => void;
  resetOriginalMaterialSettings: () => void;
  setMaterialStyle: (style: MaterialStyle) => void;
  setDisplayBrightness: (value: number) => void;
  setDisplaySaturation: (value: number) => void;
  setDisplayContrast: (value: number) => void;
  setDisplayHighlightSoftness: (value: number) => void;
  resetDisplayTone: () => void;
}

export interface ShowcaseSlice {
  showcasePetIds: string[];
  showcaseFigureOffsets: Record<string, FigureOffset>;
  showcaseFigureOffsetRange: Range;
  showcaseFigureRotations: Record<string, FigureRotation>;
  showcaseFigureScales: Record<string, number>;
  showcaseFigureScaleRange: Range;
  showcaseStageScale: number;
  showcaseStageScalesByLayout: Record<string, number>;
  showcaseStageScaleRange: Range;
  showcaseScaleSettingsVersion: number;
  showcaseLayoutId: LayoutId;

  setShowcasePetIds: (ids: readonly string[]) => void;
  toggleShowcasePet: (id: string) => void;
  setShowcaseFigureOffset: (id: string, x: number, z: number) => void;
  resetShowcaseFigureOffsets: () => void;
  setShowcaseFigureRotation: (id: string, x: number, y: number) => void;
  setShowcaseFigureScale: (id: string, scale: number) => void;
  resetShowcaseFigureScales: () => void;
  setShowcaseStageScale: (scale: number) => void;
  setShowcaseLayoutId: (layoutId: string) => void;
}

export interface BackdropThemeSlice {
  backgroundMode: BackgroundMode;
  backgroundColor: string;
  backgroundGradientFrom: string;
  backgroundGradientTo: string;
  baseId: string;
  backdropId: string;
  singleBaseId: string;
  singleBackdropId: string;
  showcaseBaseId: string;
  showcaseBackdropId: string;
  displayBaseEnabled: boolean;
  themeId: string;
  savedPresets: SavedPreset[];

  setBackgroundMode: (mode: BackgroundMode) => void;
  setBackgroundColor: (color: string) => void;
  setBackgroundGradientFrom: (color: string) => void;
  setBackgroundGradientTo: (color: string) => void;
  setBaseId: (id: string) => void;
  setBackdropId: (id: string) => void;
  setSingleBaseId: (id: string) => void;
  setSingleBackdropId: (id: string) => void;
  setShowcaseBaseId: (id: string) => void;
  setShowcaseBackdropId: (id: string) => void;
  setDisplayBaseEnabled: (enabled: boolean) => void;
  toggleDisplayBaseEnabled: () => void;
  applyTheme: (themeId: string) => void;
  savePreset: (name: string) => void;
  deletePreset: (index: number) => void;
  applyPreset: (index: number) => void;
  randomizeDisplay: () => void;
}

export interface PersistenceSlice {
  /** Debounced save: half a second after the last call. */
  _saveSettings: () => void;
  /** Saves at once; resolves when both writes have been attempted. */
  _saveSettingsNow: () => Promise<void>;
  /**
   * Reads the saved settings and merges the sanitised result into the store. `mayMerge`, when given,
   * is asked after the read; when it answers false nothing is merged. Resolves with whether it merged.
   */
  loadSettings: (mayMerge?: () => boolean) => Promise<boolean>;
  /** True while a change of this window is waiting for its save or being written. */
  _hasUnsavedChanges: () => boolean;
  /** How many changes this window has made; a reload compares it from before its reads to its merge. */
  _localChangeCount: () => number;
  /** Called once as the store is made: its settings then are what a save compares to at first. */
  _rememberStartingSettings: () => void;
}

export type PetState = CoreSlice &
  AudioEffectsSlice &
  MaterialToneSlice &
  ShowcaseSlice &
  BackdropThemeSlice &
  PersistenceSlice;

/** What the slices share besides the store: the random source of the random arrangement. */
export interface PetStoreDeps {
  random: () => number;
}
