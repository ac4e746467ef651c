import { useState, type KeyboardEvent } from "react";
import { fillPlaceholders, useTranslations } from "@/state/i18n";
import { usePetStore, type SavedPreset } from "@/state/store";
import { PanelSection } from "../common/PanelSection";
import { presetLayoutId } from "./composerChoices";

function presetFigureCount(preset: SavedPreset): number {
  return Array.isArray(preset.showcasePetIds) ? preset.showcasePetIds.length : 0;
}

/** Saving the current arrangement under a name, and the saved ones with Apply and Delete by position. */
export function PresetList() {
  const t = useTranslations();
  const presets = usePetStore((state) => state.savedPresets);
  const savePreset = usePetStore((state) => state.savePreset);
  const applyPreset = usePetStore((state) => state.applyPreset);
  const deletePreset = usePetStore((state) => state.deletePreset);
  const [name, setName] = useState("");
  const trimmed = name.trim();

  const save = () => {
    if (trimmed === "") return;
    savePreset(trimmed);
    setName("");
  };
  const onKeyDown = (event: KeyboardEvent<HTMLInputElement>) => {
    // Enter that confirms an input method's composition is not a save.
    if (event.key === "Enter" && !event.nativeEvent.isComposing) save();
  };

  return (
    <PanelSection title={t.composer.presets}>
      <div className="flex gap-2">
        <input
          type="text"
          value={name}
          onChange={(event) => setName(event.target.value)}
          onKeyDown={onKeyDown}
          placeholder={t.composer.presetPlaceholder}
          className="min-w-0 flex-1 rounded-xl border border-[#E8E0D2] bg-white px-3 py-2 text-sm text-[#25221F] outline-none focus:border-[#7BC8A8]"
        />
        <button
          type="button"
          onClick={save}
          disabled={trimmed === ""}
          className="rounded-xl bg-[#25221F] px-4 py-2 text-sm font-semibold text-white disabled:cursor-not-allowed disabled:opacity-40"
        >
          {t.actions.save}
        </button>
      </div>
      {presets.length === 0 ? (
        <p className="text-sm text-[#9A9A9A]">{t.composer.noPresets}</p>
      ) : (
        <ul className="space-y-2">
          {presets.map((preset, index) => {
            const count = presetFigureCount(preset);
            const layout =
              t.composer.layoutsMeta[presetLayoutId(preset.showcaseLayoutId, count)][0];
            return (
              <li
                key={`${index}:${String(preset.id)}`}
                className="flex items-center gap-3 rounded-xl border border-[#E8E0D2] bg-white px-3 py-2"
              >
                <div className="min-w-0 flex-1">
                  <div className="truncate text-sm font-semibold text-[#25221F]">
                    {String(preset.name)}
                  </div>
                  <div className="text-xs text-[#7A7A7A]">
                    {fillPlaceholders(t.composer.presetSummary, { count, layout })}
                  </div>
                </div>
                <button
                  type="button"
                  onClick={() => applyPreset(index)}
                  className="rounded-lg border border-[#BFDCCD] px-3 py-1 text-xs font-semibold text-[#4F9D82] hover:bg-[#F3FBF8]"
                >
                  {t.actions.apply}
                </button>
                <button
                  type="button"
                  onClick={() => deletePreset(index)}
                  className="rounded-lg border border-[#E8E0D2] px-3 py-1 text-xs font-semibold text-[#7A7A7A] hover:border-[#FFB4A2] hover:text-[#C0675A]"
                >
                  {t.actions.delete}
                </button>
              </li>
            );
          })}
        </ul>
      )}
    </PanelSection>
  );
}
