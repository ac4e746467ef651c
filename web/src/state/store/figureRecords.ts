// Figure records that the store builds straight from the catalogue.
import { findCatalogFigure, type PetRecord } from "../registry";

const defaultFigureId = "zibbo-02";
const defaultFigureModelPath = "/models/zibbo-02/model.glb";
// The catalogue's name of the default figure, in case the lookup ever fails.
const defaultFigureName = "薰紫宇航员";

/**
 * The record of a catalogue figure as the store sets it when a theme or random arrangement picks it;
 * null for an id that is not in the catalogue. Like the default figure it carries no `sourceKind`.
 */
export function catalogFigureToPetRecord(id: string): PetRecord | null {
  const figure = findCatalogFigure(id);
  if (!figure) return null;
  const record: PetRecord = {
    id: figure.id,
    name: figure.name,
    rarity: figure.rarity,
    modelPath: figure.model_path || defaultFigureModelPath,
    animations: figure.animations ?? {},
    displayConfig: figure.display_config,
  };
  if (figure.description) record.description = figure.description;
  return record;
}

function buildDefaultPetRecord(): PetRecord {
  const figure = findCatalogFigure(defaultFigureId);
  const record: PetRecord = {
    id: defaultFigureId,
    name: figure?.name ?? defaultFigureName,
    rarity: "N",
    modelPath: defaultFigureModelPath,
    animations: {},
    displayConfig: figure?.display_config ?? null,
  };
  if (figure?.description) record.description = figure.description;
  return record;
}

/** The figure shown when nothing else is chosen, and the fallback for a lost figure. */
export const defaultPetRecord: PetRecord = Object.freeze(buildDefaultPetRecord());
