import { openFileDialog } from "@/shell";

/** The GLB file the user chooses in the open dialog, or null when they choose none. */
export async function pickGlbFile(): Promise<string | null> {
  const chosen = await openFileDialog({
    multiple: false,
    directory: false,
    filters: [{ name: "glTF Binary", extensions: ["glb"] }],
  });
  return typeof chosen === "string" ? chosen : null;
}
