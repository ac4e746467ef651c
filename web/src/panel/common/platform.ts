// The platform the front end runs on, told from the web view's user agent once at load.
export type Platform = "windows" | "macos" | "other";

export function detectPlatform(userAgent: string | undefined | null): Platform {
  if (!userAgent) return "other";
  if (/iPhone|iPad|iPod|Android/i.test(userAgent)) return "other";
  if (userAgent.includes("Windows")) return "windows";
  if (userAgent.includes("Macintosh") || userAgent.includes("Mac OS X")) return "macos";
  return "other";
}

export const currentPlatform: Platform = detectPlatform(
  typeof navigator === "undefined" ? undefined : navigator.userAgent,
);

/** Only Windows and macOS have a release manifest to check. */
export function isUpdateSupported(platform: Platform = currentPlatform): boolean {
  return platform === "windows" || platform === "macos";
}
