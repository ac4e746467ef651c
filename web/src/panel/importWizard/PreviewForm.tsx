import { useId } from "react";
import type { DisplayConfig } from "@/state/customFigureRecord";
import type { Messages } from "@/state/i18n";
import {
  descriptionMaxLength,
  nameMaxLength,
  previewSliders,
  sliderValueText,
  type PreviewSliderKey,
} from "./importRules";

export interface PreviewFormProps {
  texts: Messages["customFigures"];
  name: string;
  description: string;
  displayConfig: DisplayConfig;
  previewReady: boolean;
  saving: boolean;
  canSave: boolean;
  onNameChange: (name: string) => void;
  onDescriptionChange: (description: string) => void;
  onDisplayValueChange: (key: PreviewSliderKey, value: number) => void;
  onSave: () => void;
}

const fieldClass =
  "mt-1 w-full rounded-2xl border border-[#E8E0D2] bg-white px-3 py-2 text-sm text-[#25221F] outline-none focus:border-[#7BC8A8]";

/** Name, description and the three display settings of the staged figure, and the save button. */
export function PreviewForm(props: PreviewFormProps) {
  const { texts } = props;
  const hintId = useId();
  return (
    <div className="flex flex-col gap-3">
      <div>
        <label className="block text-sm font-bold text-[#5F574E]">
          {texts.name}
          <input
            className={fieldClass}
            value={props.name}
            maxLength={nameMaxLength}
            aria-describedby={hintId}
            onChange={(event) => props.onNameChange(event.target.value)}
          />
        </label>
        <p id={hintId} className="mt-1 text-xs text-[#9A9087]">
          {texts.libraryMetadataHint}
        </p>
      </div>
      <label className="block text-sm font-bold text-[#5F574E]">
        {texts.description}
        <textarea
          className={`${fieldClass} min-h-[5rem] resize-y`}
          value={props.description}
          maxLength={descriptionMaxLength}
          onChange={(event) => props.onDescriptionChange(event.target.value)}
        />
      </label>
      {previewSliders.map((slider) => {
        const value = props.displayConfig[slider.key];
        return (
          <label key={slider.key} className="block text-sm font-bold text-[#5F574E]">
            <span className="flex justify-between">
              <span>{texts[slider.label]}</span>
              <span className="font-mono text-xs text-[#7A7167]">{sliderValueText(value)}</span>
            </span>
            <input
              type="range"
              className="mt-1 w-full accent-[#7BC8A8]"
              aria-label={texts[slider.label]}
              min={slider.min}
              max={slider.max}
              step={slider.step}
              value={typeof value === "number" ? value : 0}
              onChange={(event) =>
                props.onDisplayValueChange(slider.key, Number(event.target.value))
              }
            />
          </label>
        );
      })}
      <p role="status" className="text-xs text-[#7A7167]">
        {props.previewReady ? texts.previewReady : texts.previewLoading}
      </p>
      <button
        type="button"
        onClick={props.onSave}
        disabled={!props.canSave}
        className="self-start rounded-full bg-[#25221F] px-4 py-2 text-sm font-bold text-white hover:bg-[#3A3530] disabled:cursor-not-allowed disabled:opacity-50"
      >
        {props.saving ? texts.saving : texts.saveFigure}
      </button>
    </div>
  );
}
