// A catalogue figure in the library grid: its picture and texts open the details, the footer
// button shows or downloads it.
import type { CatalogFigure } from "@/state/registry";
import { useTranslations } from "@/state/i18n";
import { FigurePicture } from "./FigurePicture";
import { AssetActionButton } from "./AssetActionButton";
import { LibraryCardFrame } from "./LibraryCardFrame";
import type { AssetAvailability } from "./downloads";

export interface FigureCardProps {
  figure: CatalogFigure;
  displayed: boolean;
  availability: AssetAvailability;
  progress: number | undefined;
  onOpen: () => void;
  onAct: () => void;
}

export function FigureCard({
  figure,
  displayed,
  availability,
  progress,
  onOpen,
  onAct,
}: FigureCardProps) {
  const t = useTranslations();
  return (
    <LibraryCardFrame
      figureId={figure.id}
      displayed={displayed}
      picture={
        <FigurePicture
          thumbnailPath={figure.thumbnail_path}
          emoji={figure.thumbnail_emoji || t.collection.figureFallback}
          className="aspect-square w-full"
        />
      }
      title={figure.name}
      description={figure.description}
      badge={t.collection.freeAsset}
      action={<AssetActionButton availability={availability} progress={progress} onAct={onAct} />}
      onOpen={onOpen}
    />
  );
}
