import {
  builtinBaseNamesEn,
  figureNamesEn,
  modelBaseNamesEn,
  themeNamesEn,
  type NameTable,
} from "./nameTables";

/** Anything with a catalogue id and Chinese texts: catalogue records, their shapes, PetRecords. */
export interface Localizable {
  id: string;
  name: string;
  description?: string | null;
}

// Chinese is the catalogue's own language; any other language takes the English entry of the
// first table that has the id, or keeps the item as it is.
function localizeFrom<T extends Localizable>(item: T, language: string, tables: NameTable[]): T {
  if (language === "zh") return item;
  for (const table of tables) {
    const entry = Object.hasOwn(table, item.id) ? table[item.id] : undefined;
    if (entry) {
      return { ...item, name: entry.name, description: entry.description || item.description };
    }
  }
  return item;
}

export function localizeFigure<T extends Localizable>(figure: T, language: string): T {
  return localizeFrom(figure, language, [figureNamesEn]);
}

export function localizeModelBase<T extends Localizable>(base: T, language: string): T {
  return localizeFrom(base, language, [modelBaseNamesEn, builtinBaseNamesEn]);
}

export function localizeBuiltinBase<T extends Localizable>(base: T, language: string): T {
  return localizeFrom(base, language, [builtinBaseNamesEn, modelBaseNamesEn]);
}

export function localizeTheme<T extends Localizable>(theme: T, language: string): T {
  return localizeFrom(theme, language, [themeNamesEn]);
}
