import { currentWindowLabel, hasShellBridge } from "@/shell";
import { logger } from "@/state/logger";

export type WindowKind = "main" | "pet";

/** The kind the page's path names, or null when only the window's label can tell. */
export function windowKindFromPath(pathname: string = window.location.pathname): WindowKind | null {
  const path = pathname.toLowerCase();
  if (path.endsWith("/main")) return "main";
  if (path.endsWith("/pet")) return "pet";
  return null;
}

/** Which window this page runs in: by its path first, then by the shell's window label. */
export function detectWindowKind(pathname: string = window.location.pathname): WindowKind {
  const byPath = windowKindFromPath(pathname);
  if (byPath) return byPath;
  // An ordinary browser has no shell and shows the display window.
  if (!hasShellBridge()) return "pet";
  try {
    return currentWindowLabel().startsWith("main") ? "main" : "pet";
  } catch (error) {
    logger.error("Failed to detect window label", error);
    return "pet";
  }
}
