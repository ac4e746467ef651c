// Where a figure's model file is: straight from a plain local path, or through the native
// command for the figure's kind.
import { convertFileSrc, invoke } from "@/shell";
import { isBundledFigure } from "@/state/registry";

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

/** The figure's kind: its own, else by the catalogue's delivery. */
export function figureModelKind(petId: string, sourceKind: string | undefined): string {
  return sourceKind ?? (isBundledFigure(petId) ? "bundled" : "downloadable");
}

/** What locating one figure's model takes; equal lookups have equal keys. */
export interface ModelLookup {
  key: string;
  /** The address at once, or the host's answer (null: no model); rejects when the command fails. */
  locate(): string | Promise<string | null>;
}

/** The lookup of a figure's model; null when its kind has none. */
export function modelLookup(
  kind: string,
  petId: string,
  fallbackModelPath: string | undefined,
): ModelLookup | null {
  if (kind !== "custom" && isPlainLocalPath(fallbackModelPath)) {
    const address = convertFileSrc(fallbackModelPath);
    return { key: `address ${address}`, locate: () => address };
  }
  const call = modelPathCommand(kind, petId);
  if (!call) return null;
  return {
    key: `${call.command} ${JSON.stringify(call.args)}`,
    locate: () =>
      invoke<string | null>(call.command, call.args).then((path) =>
        path ? convertFileSrc(path) : null,
      ),
  };
}
