export { messages, type Language, type Messages } from "./messages";
export { fillPlaceholders } from "./fillPlaceholders";
export {
  localizeBuiltinBase,
  localizeFigure,
  localizeModelBase,
  localizeTheme,
  type Localizable,
} from "./localize";
export {
  builtinBaseNamesEn,
  figureNamesEn,
  modelBaseNamesEn,
  themeNamesEn,
  type EnglishName,
  type NameTable,
} from "./nameTables";
export { useTranslations } from "./useTranslations";
