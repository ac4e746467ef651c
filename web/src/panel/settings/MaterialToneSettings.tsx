import { useState } from "react";
import { useTranslations, type Messages } from "@/state/i18n";
import { usePetStore, type MaterialStyle, type PetState } from "@/state/store";
import { LabelledSlider } from "./LabelledSlider";
import { SegmentedControl } from "./SegmentedControl";
import { CardText, SettingsCard } from "./SettingsCard";

// The two material labels are the same in both languages.
const materialOptions: readonly { value: MaterialStyle; label: string }[] = [
  { value: "original", label: "Original" },
  { value: "soft_matte", label: "Soft Matte" },
];

type NumberField =
  "displayBrightness" | "displaySaturation" | "displayContrast" | "displayHighlightSoftness";
type NumberSetter =
  | "setDisplayBrightness"
  | "setDisplaySaturation"
  | "setDisplayContrast"
  | "setDisplayHighlightSoftness";

const toneSliders: readonly {
  label: keyof Messages["tone"];
  field: NumberField;
  min: number;
  max: number;
  setter: NumberSetter;
}[] = [
  {
    label: "brightness",
    field: "displayBrightness",
    min: 0.75,
    max: 1.35,
    setter: "setDisplayBrightness",
  },
  {
    label: "saturation",
    field: "displaySaturation",
    min: 0.65,
    max: 1.55,
    setter: "setDisplaySaturation",
  },
  { label: "contrast", field: "displayContrast", min: 0.8, max: 1.3, setter: "setDisplayContrast" },
  {
    label: "highlightSoftness",
    field: "displayHighlightSoftness",
    min: 0,
    max: 1,
    setter: "setDisplayHighlightSoftness",
  },
];

const smallButton =
  "shrink-0 rounded-lg border border-[#BFDCCD] px-3 py-1 text-xs font-semibold text-[#4F9D82] hover:border-[#7BC8A8]";

function ToneSlider(props: { entry: (typeof toneSliders)[number]; label: string }) {
  const value = usePetStore((state: PetState) => state[props.entry.field]);
  const setter = usePetStore((state: PetState) => state[props.entry.setter]);
  return (
    <LabelledSlider
      label={props.label}
      value={value}
      min={props.entry.min}
      max={props.entry.max}
      step={0.01}
      onChange={setter}
    />
  );
}

function OriginalMaterialBlock() {
  const t = useTranslations();
  const settings = usePetStore((state) => state.originalMaterialSettings);
  const setEnvIntensity = usePetStore((state) => state.setOriginalMaterialEnvIntensity);
  const setIor = usePetStore((state) => state.setOriginalMaterialIor);
  const reset = usePetStore((state) => state.resetOriginalMaterialSettings);
  return (
    <div className="space-y-3 border-t border-[#F1EAE0] pt-4">
      <div className="flex items-start gap-4">
        <CardText
          title={t.tone.originalMaterial}
          description={t.tone.originalMaterialDescription}
        />
        <button type="button" onClick={reset} className={smallButton}>
          {t.actions.restoreMaterialDefault}
        </button>
      </div>
      <LabelledSlider
        label={t.tone.envIntensity}
        value={settings.envIntensity}
        min={0}
        max={2.5}
        step={0.01}
        onChange={setEnvIntensity}
      />
      <LabelledSlider
        label={t.tone.ior}
        value={settings.ior}
        min={1}
        max={2.33}
        step={0.01}
        onChange={setIor}
      />
    </div>
  );
}

/** Material mode, and the display tuning card with its tone sliders. */
export function MaterialToneSettings() {
  const t = useTranslations();
  const materialStyle = usePetStore((state) => state.materialStyle);
  const setMaterialStyle = usePetStore((state) => state.setMaterialStyle);
  const resetDisplayTone = usePetStore((state) => state.resetDisplayTone);
  const [expanded, setExpanded] = useState(false);
  return (
    <>
      <SettingsCard className="space-y-3">
        <CardText title={t.tone.materialTitle} description={t.tone.materialDescription} />
        <SegmentedControl
          ariaLabel={t.tone.materialTitle}
          options={materialOptions}
          value={materialStyle}
          onChange={setMaterialStyle}
        />
      </SettingsCard>
      <SettingsCard className="space-y-4">
        <div className="flex items-start gap-4">
          <CardText title={t.tone.displayTitle} description={t.tone.displayDescription} />
          <button
            type="button"
            onClick={() => setExpanded((open) => !open)}
            className={smallButton}
          >
            {expanded ? t.actions.collapse : t.actions.expand}
          </button>
        </div>
        {expanded ? (
          <div className="space-y-3">
            <button type="button" onClick={resetDisplayTone} className={smallButton}>
              {t.actions.restoreDefault}
            </button>
            {toneSliders.map((entry) => (
              <ToneSlider key={entry.field} entry={entry} label={t.tone[entry.label]} />
            ))}
            {materialStyle === "original" ? <OriginalMaterialBlock /> : null}
          </div>
        ) : null}
      </SettingsCard>
    </>
  );
}
