export * from "./types";
export { usePetStore, createPetStore, type PetStore } from "./usePetStore";
export { defaultPetRecord, catalogFigureToPetRecord } from "./figureRecords";
export { roundClamp } from "./numeric";
export {
  backdropFields,
  defaultShowcasePetIds,
  defaultStageScalesByLayout,
  layoutIds,
  normalizeBackdropId,
  normalizeBaseId,
  normalizeShowcaseBaseId,
  resolveLayoutForCount,
  stageScaleForLayout,
  type LayoutId,
  type BackgroundMode,
} from "./showcaseRules";
export { defaultStageOffsets } from "./coreSlice";
export { toneDefaults } from "./materialToneSlice";
