// Shared steps of the background-music journeys: saved settings before a launch, and the player's
// state as the control panel's probe exposes it (web/src/panel/music).
import fs from "node:fs";
import path from "node:path";
import { waitFor } from "./support.mjs";

/** Writes the settings file the next launch loads (English, so the labels are known). */
export function saveSettings(desk, settings) {
  fs.mkdirSync(desk.appData, { recursive: true });
  fs.writeFileSync(
    path.join(desk.appData, "app_settings.json"),
    JSON.stringify({ language: "en", ...settings }),
  );
}

/** {starts, position, currentTime, duration, paused, error}, or null before the player exists. */
export async function music(desk) {
  return (await desk.state("main")).music ?? null;
}

/** Waits until the player's state passes check and answers it. */
export function musicUntil(desk, check, what, options) {
  return waitFor(
    async () => {
      const now = await music(desk);
      return now && check(now) ? now : null;
    },
    what,
    options,
  );
}
