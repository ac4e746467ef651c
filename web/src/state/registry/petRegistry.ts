// The figure registry: the catalogue figures followed by the user's custom figures.
import type { CustomFigureRecord } from "../customFigureRecord";
import { catalogFigures, type CatalogFigure } from "./catalogShapes";
import type { PetRecord } from "./petRecord";

function builtinPetRecord(figure: CatalogFigure): PetRecord {
  const record: PetRecord = {
    id: figure.id,
    name: figure.name,
    rarity: figure.rarity,
    modelPath: figure.model_path,
    animations: figure.animations,
    displayConfig: figure.display_config,
  };
  if (figure.description) record.description = figure.description;
  record.sourceKind = figure.delivery;
  record.thumbnailPath = figure.thumbnail_path;
  return record;
}

export const builtinPetRecords: readonly PetRecord[] = catalogFigures.map(builtinPetRecord);

let customPetRecords: readonly PetRecord[] = [];

export function customFigureToPetRecord(record: CustomFigureRecord): PetRecord {
  return {
    id: record.id,
    name: record.name,
    rarity: "LOCAL",
    modelPath: "",
    animations: {},
    displayConfig: record.displayConfig,
    description: record.description,
    sourceKind: "custom",
    customRecord: record,
  };
}

/** Replaces the custom part of the registry with the given list, in its order. */
export function setCustomPetRecords(records: readonly CustomFigureRecord[]): void {
  customPetRecords = records.map(customFigureToPetRecord);
}

/** A new list on every call: the built-in records, then the custom ones. */
export function listPetRecords(): PetRecord[] {
  return [...builtinPetRecords, ...customPetRecords];
}

/** Built-in records are searched first, so a custom record can never shadow a catalogue figure. */
export function findPetRecord(id: string): PetRecord | undefined {
  return (
    builtinPetRecords.find((record) => record.id === id) ??
    customPetRecords.find((record) => record.id === id)
  );
}

export function hasPetRecord(id: string): boolean {
  return findPetRecord(id) !== undefined;
}
