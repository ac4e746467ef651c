import { useState } from "react";
import { figureEmoji, figureThumbnailPath, type PetRecord } from "@/state/registry";
import { localizeFigure } from "@/state/i18n";
import { ChoiceCard } from "../common/ChoiceCard";

const customFigureEmoji = "🧸";

/** A figure of the registry: its thumbnail, or its emoji when it has none or the image fails. */
export function FigureTile(props: {
  figure: PetRecord;
  language: string;
  selected: boolean;
  onToggle: (id: string) => void;
}) {
  const { figure } = props;
  const isCustom = figure.sourceKind === "custom";
  const thumbnail = isCustom ? undefined : figureThumbnailPath(figure.id);
  const [imageFailed, setImageFailed] = useState(false);
  const name = isCustom ? figure.name : localizeFigure(figure, props.language).name;
  const showImage = Boolean(thumbnail) && !imageFailed;
  return (
    <ChoiceCard
      selected={props.selected}
      onClick={() => props.onToggle(figure.id)}
      title={name}
      className="flex flex-col items-center gap-2 p-2"
    >
      <div className="flex aspect-square w-full items-center justify-center overflow-hidden rounded-xl bg-[#F1EAE0]">
        {showImage ? (
          <img
            src={thumbnail}
            alt=""
            draggable={false}
            onError={() => setImageFailed(true)}
            className="h-full w-full object-contain"
          />
        ) : (
          <span className="text-2xl" aria-hidden="true">
            {isCustom ? customFigureEmoji : figureEmoji(figure.id, customFigureEmoji)}
          </span>
        )}
      </div>
      <span className="w-full truncate text-center text-xs font-semibold text-[#25221F]">
        {name}
      </span>
    </ChoiceCard>
  );
}
