// Export of one custom figure to a figure package: the user picks the destination in the save
// dialog, the host writes the package.
import { saveFileDialog } from "@/shell";
import { invoke } from "@/state/commands";

export const packageExtension = "kestufigure";
const packageFilter = { name: "Vellicor Figure", extensions: [packageExtension] };

// Characters that no file name on the desktop platforms may hold, and the control characters.
// eslint-disable-next-line no-control-regex
const unsafeFileNameCharacters = /[<>:"/\\|?*\u0000-\u001f]/g;

/** The file name the save dialog proposes for a figure's package. */
export function proposedPackageFileName(figureName: string): string {
  return `${figureName.replace(unsafeFileNameCharacters, "-")}.${packageExtension}`;
}

/** The chosen path with the package extension, unless it already ends in it (any letter case). */
export function packageDestination(chosenPath: string): string {
  return /\.kestufigure$/i.test(chosenPath) ? chosenPath : `${chosenPath}.${packageExtension}`;
}

/** The path of the written package, or null when the user chose no destination. */
export async function exportCustomFigurePackage(id: string, name: string): Promise<string | null> {
  const chosen = await saveFileDialog({
    defaultPath: proposedPackageFileName(name),
    filters: [packageFilter],
  });
  if (typeof chosen !== "string" || chosen === "") return null;
  return invoke<string>("export_custom_figure_package", {
    id,
    destinationPath: packageDestination(chosen),
  });
}
