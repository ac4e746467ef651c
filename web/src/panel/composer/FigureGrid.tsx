import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { useTranslations } from "@/state/i18n";
import { listPetRecords } from "@/state/registry";
import { usePetStore } from "@/state/store";
import { PanelSection } from "../common/PanelSection";
import { FigureTile } from "./FigureTile";

/** Every figure of the registry, downloaded or not; a click adds it to or takes it from the showcase. */
export function FigureGrid() {
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const selectedIds = usePetStore((state) => state.showcasePetIds);
  const toggle = usePetStore((state) => state.toggleShowcasePet);
  // The registry holds the custom figures; following the list redraws the grid when it changes.
  useCustomFigureStore((state) => state.figures);
  return (
    <PanelSection title={t.composer.figures}>
      <div className="grid grid-cols-4 gap-3">
        {listPetRecords().map((figure) => (
          <FigureTile
            key={figure.id}
            figure={figure}
            language={language}
            selected={selectedIds.includes(figure.id)}
            onToggle={toggle}
          />
        ))}
      </div>
    </PanelSection>
  );
}
