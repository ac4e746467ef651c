// What the custom-figures page does with one figure: show it, delete it after asking.
import { confirmDialog } from "@/shell";
import { deleteCustomFigure } from "@/state/commands";
import type { CustomFigureRecord } from "@/state/customFigureRecord";
import { useCustomFigureStore } from "@/state/customFigures/customFigureStore";
import { fillPlaceholders, type Messages } from "@/state/i18n";
import { customFigureToPetRecord } from "@/state/registry";
import { defaultPetRecord, usePetStore } from "@/state/store";

/** Makes the figure the displayed one in the single view. */
export function displayCustomFigure(record: CustomFigureRecord): void {
  const pet = usePetStore.getState();
  pet.setCurrentPet(customFigureToPetRecord(record));
  pet.setDisplayMode("single");
}

async function confirmed(message: string): Promise<boolean> {
  try {
    return (await confirmDialog(message)) === true;
  } catch {
    return false;
  }
}

/**
 * Asks, deletes, reloads the list, then takes the figure out of the display and the showcase.
 * Answers whether the figure was deleted; a failure ends the action silently.
 */
export async function deleteCustomFigureAfterConfirmation(
  record: CustomFigureRecord,
  texts: Messages["customFigures"],
): Promise<boolean> {
  if (!(await confirmed(fillPlaceholders(texts.deleteConfirmation, { name: record.name })))) {
    return false;
  }
  const figures = useCustomFigureStore.getState();
  try {
    await deleteCustomFigure(record.id);
    await figures.refresh();
  } catch {
    return false;
  }
  const pet = usePetStore.getState();
  if (pet.currentPet?.id === record.id) {
    pet.setCurrentPet(defaultPetRecord);
    figures.setNotice(texts.deletedActiveFallback);
  }
  const showcase = usePetStore.getState().showcasePetIds;
  usePetStore.getState().setShowcasePetIds(showcase.filter((id) => id !== record.id));
  return true;
}
