// What the library's buttons do: show a catalogue or custom figure, download an asset, or choose
// a model base for the single-figure view.
import { useCallback, useMemo } from "react";
import { localizeFigure } from "@/state/i18n";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import {
  customFigureToPetRecord,
  figureDownloadInfo,
  type CatalogFigure,
  type PetRecord,
} from "@/state/registry";
import { usePetStore } from "@/state/store";
import { useUiSounds } from "@/state/uiSounds";
import { getLocalModelPath, type AssetAvailability, type AssetDownloadInfo } from "./downloads";

export interface LibraryActionsOptions {
  onShowDisplay: () => void;
  closeDetail: () => void;
  startAssetDownload: (id: string, info: AssetDownloadInfo | undefined) => Promise<void>;
}

export interface LibraryActions {
  showCatalogFigure: (figure: CatalogFigure) => Promise<void>;
  showCustomFigure: (record: CustomFigureRecord) => void;
  handleFigureAction: (figure: CatalogFigure, availability: AssetAvailability) => void;
  handleModelBaseAction: (
    baseId: string,
    info: AssetDownloadInfo,
    availability: AssetAvailability,
  ) => void;
}

/** The store's record of a catalogue figure shown from the library, in the page's language. */
export function catalogFigurePetRecord(
  figure: CatalogFigure,
  modelPath: string,
  language: string,
): PetRecord {
  const local = localizeFigure(figure, language);
  const pet: PetRecord = {
    id: figure.id,
    name: local.name,
    rarity: figure.rarity,
    modelPath,
    animations: figure.animations ?? {},
    displayConfig: figure.display_config,
  };
  if (local.description) pet.description = local.description;
  return pet;
}

export function useLibraryActions({
  onShowDisplay,
  closeDetail,
  startAssetDownload,
}: LibraryActionsOptions): LibraryActions {
  const { playClick } = useUiSounds();

  const showCatalogFigure = useCallback(
    async (figure: CatalogFigure) => {
      playClick();
      const modelPath =
        figure.delivery === "bundled"
          ? figure.model_path
          : ((await getLocalModelPath(figure.id)) ?? figure.model_path);
      const store = usePetStore.getState();
      store.setCurrentPet(catalogFigurePetRecord(figure, modelPath, store.language));
      store.setDisplayMode("single");
      closeDetail();
      onShowDisplay();
    },
    [playClick, closeDetail, onShowDisplay],
  );

  const showCustomFigure = useCallback(
    (record: CustomFigureRecord) => {
      playClick();
      const store = usePetStore.getState();
      store.setCurrentPet(customFigureToPetRecord(record));
      store.setDisplayMode("single");
      onShowDisplay();
    },
    [playClick, onShowDisplay],
  );

  const handleFigureAction = useCallback(
    (figure: CatalogFigure, availability: AssetAvailability) => {
      if (availability === "ready") void showCatalogFigure(figure);
      else if (availability !== "downloading")
        void startAssetDownload(figure.id, figureDownloadInfo(figure.id));
    },
    [showCatalogFigure, startAssetDownload],
  );

  const handleModelBaseAction = useCallback(
    (baseId: string, info: AssetDownloadInfo, availability: AssetAvailability) => {
      if (availability === "ready") {
        playClick();
        const store = usePetStore.getState();
        store.setSingleBaseId(baseId);
        store.setDisplayMode("single");
        onShowDisplay();
      } else if (availability !== "downloading") {
        void startAssetDownload(baseId, info);
      }
    },
    [playClick, onShowDisplay, startAssetDownload],
  );

  return useMemo(
    () => ({ showCatalogFigure, showCustomFigure, handleFigureAction, handleModelBaseAction }),
    [showCatalogFigure, showCustomFigure, handleFigureAction, handleModelBaseAction],
  );
}
