// The figure library (the "collection" tab): the user's own figures, then the catalogue by series
// with each series' model bases, and the details of one figure in a dialog.
import { useCallback, useMemo, useRef, useState } from "react";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { localizeFigure, localizeModelBase, useTranslations } from "@/state/i18n";
import { catalogFigures, type CatalogAccessory, type CatalogFigure } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { AccessoryCard } from "./AccessoryCard";
import { CustomFigureLibraryCard } from "./CustomFigureLibraryCard";
import { FigureCard } from "./FigureCard";
import { FigureDetailDialog } from "./FigureDetailDialog";
import { SeriesHeading } from "./SeriesHeading";
import { assetAvailability, useLibraryDownloads, type LibraryDownloadState } from "./downloads";
import {
  groupAccessoriesBySeries,
  groupFiguresBySeries,
  seriesCatalog,
  seriesText,
  type SeriesKey,
} from "./series";
import { useLibraryActions } from "./useLibraryActions";
import { seriesSectionId, useSeriesScrollSpy } from "./useSeriesScrollSpy";

const figureGrid = "grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-4";
const baseGrid = "grid grid-cols-2 gap-3 md:grid-cols-3 xl:grid-cols-6";

// Every series key in series order; the scroll tracking skips those without a section.
const seriesKeysInOrder = (Object.keys(seriesCatalog) as SeriesKey[]).sort(
  (a, b) => seriesText(a, "zh").order - seriesText(b, "zh").order,
);

function figureAvailability(figure: CatalogFigure, downloads: LibraryDownloadState) {
  return assetAvailability({
    delivery: figure.delivery,
    cached: downloads.cached.has(figure.id),
    downloading: downloads.downloading.has(figure.id),
    failed: downloads.failed.has(figure.id),
  });
}

function baseAvailability(accessory: CatalogAccessory, downloads: LibraryDownloadState) {
  const id = accessory.modelBaseId;
  return assetAvailability({
    delivery: "downloadable",
    cached: downloads.cached.has(id),
    downloading: downloads.downloading.has(id),
    failed: downloads.failed.has(id),
  });
}

export function LibraryPage(props: {
  onShowDisplay: () => void;
  onActiveSeriesChange: (key: SeriesKey) => void;
}) {
  const { onShowDisplay, onActiveSeriesChange } = props;
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const currentPetId = usePetStore((state) => state.currentPet.id);
  const singleBaseId = usePetStore((state) => state.singleBaseId);
  const customFigures = useCustomFigureStore((state) => state.figures);
  const {
    state: downloads,
    startAssetDownload,
    dismissError,
  } = useLibraryDownloads(t.collection.downloadMissingMetadata);
  const [detailId, setDetailId] = useState<string | null>(null);
  const closeDetail = useCallback(() => setDetailId(null), []);
  const actions = useLibraryActions({ onShowDisplay, closeDetail, startAssetDownload });

  const figureGroups = useMemo(() => groupFiguresBySeries(), []);
  const accessoryGroups = useMemo(() => groupAccessoriesBySeries(), []);

  const hasCustom = customFigures.length > 0;
  const candidates = useMemo(
    () => (hasCustom ? seriesKeysInOrder : seriesKeysInOrder.filter((key) => key !== "custom")),
    [hasCustom],
  );
  const anchor = useRef<HTMLDivElement>(null);
  useSeriesScrollSpy(anchor, candidates, onActiveSeriesChange, customFigures.length);

  const detailFigure =
    detailId === null ? undefined : catalogFigures.find((f) => f.id === detailId);
  const customText = seriesText("custom", language);

  return (
    <div ref={anchor} className="flex flex-col gap-8 pb-8">
      {downloads.lastError !== null && (
        <div
          role="alert"
          className="flex items-start justify-between gap-3 rounded-2xl border border-[#F2C4B8] bg-[#FFF1EC] px-4 py-3 text-sm text-[#8A3A24]"
        >
          <p className="min-w-0 break-words">
            <strong>{t.collection.downloadFailed}</strong> {downloads.lastError}
          </p>
          <button
            type="button"
            onClick={dismissError}
            className="shrink-0 rounded-full border border-[#E3A996] px-3 py-0.5 text-xs font-semibold hover:bg-white"
          >
            {t.collection.dismiss}
          </button>
        </div>
      )}

      {hasCustom && (
        <section
          id={seriesSectionId("custom")}
          data-series-id="custom"
          className="flex scroll-mt-20 flex-col gap-4"
        >
          <SeriesHeading
            title={customText.title}
            description={customText.description}
            count={customFigures.length}
          />
          <div className={figureGrid}>
            {customFigures.map((record) => (
              <CustomFigureLibraryCard
                key={record.id}
                record={record}
                displayed={record.id === currentPetId}
                onShow={() => actions.showCustomFigure(record)}
              />
            ))}
          </div>
        </section>
      )}

      {figureGroups.map((group) => {
        const text = seriesText(group.key, language);
        const accessories = accessoryGroups[group.key] ?? [];
        return (
          <section
            key={group.key}
            id={seriesSectionId(group.key)}
            data-series-id={group.key}
            className="flex scroll-mt-20 flex-col gap-4"
          >
            <SeriesHeading
              title={text.title}
              description={text.description}
              count={group.figures.length}
            />
            <div className={figureGrid}>
              {group.figures.map((figure) => {
                const availability = figureAvailability(figure, downloads);
                return (
                  <FigureCard
                    key={figure.id}
                    figure={localizeFigure(figure, language)}
                    displayed={figure.id === currentPetId}
                    availability={availability}
                    progress={downloads.progress[figure.id]}
                    onOpen={() => setDetailId(figure.id)}
                    onAct={() => actions.handleFigureAction(figure, availability)}
                  />
                );
              })}
            </div>
            {accessories.length > 0 && (
              <div className="flex flex-col gap-3">
                <SeriesHeading
                  level="bases"
                  title={t.collection.localBases}
                  description={t.collection.localBasesDescription}
                  count={accessories.length}
                />
                <div className={baseGrid}>
                  {accessories.map((accessory) => {
                    const availability = baseAvailability(accessory, downloads);
                    return (
                      <AccessoryCard
                        key={accessory.id}
                        accessory={localizeModelBase(accessory, language)}
                        selected={accessory.modelBaseId === singleBaseId}
                        availability={availability}
                        progress={downloads.progress[accessory.modelBaseId]}
                        onAct={() =>
                          actions.handleModelBaseAction(
                            accessory.modelBaseId,
                            accessory,
                            availability,
                          )
                        }
                      />
                    );
                  })}
                </div>
              </div>
            )}
          </section>
        );
      })}

      {detailFigure && (
        <FigureDetailDialog
          figure={localizeFigure(detailFigure, language)}
          displayed={detailFigure.id === currentPetId}
          availability={figureAvailability(detailFigure, downloads)}
          onClose={closeDetail}
          onShow={() =>
            actions.handleFigureAction(detailFigure, figureAvailability(detailFigure, downloads))
          }
        />
      )}
    </div>
  );
}
