// Which native command locates a figure's model file, by the figure's kind.

export type SourceKind = "bundled" | "downloadable" | "custom";

/** A path that can be converted straight into an asset address (not a web, blob or asset address). */
export function isPlainLocalPath(path: string | undefined | null): path is string {
  if (!path) return false;
  if (path.startsWith("/") || path.startsWith("blob:")) return false;
  if (/^[a-z][a-z0-9+.-]*:\/\//i.test(path)) return false;
  if (/^(asset|kestu):/i.test(path)) return false;
  return true;
}

export function modelPathCommand(
  kind: string,
  petId: string,
): { command: string; args: Record<string, string> } | null {
  switch (kind) {
    case "bundled":
      return { command: "get_bundled_model_path", args: { petId } };
    case "downloadable":
      return { command: "get_local_model_path", args: { petId } };
    case "custom":
      return { command: "get_custom_model_path", args: { id: petId } };
    default:
      return null;
  }
}
