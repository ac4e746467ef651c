import { accessoryRecords } from "./accessories";
import { backdropRecords } from "./backdrops";
import { baseRecords } from "./bases";
import { figureRecords } from "./figures";
import type { Catalogue } from "./records";
import { showcaseMixedBaseIds, themeRecords } from "./themes";

export type * from "./records";

function deepFreeze<T>(value: T): T {
  if (value && typeof value === "object" && !Object.isFrozen(value)) {
    Object.freeze(value);
    for (const inner of Object.values(value)) deepFreeze(inner);
  }
  return value;
}

/** The compiled-in catalogue: read-only, the same in both windows; list order is display order. */
export const catalogue: Catalogue = deepFreeze({
  figures: figureRecords,
  bases: baseRecords,
  backdrops: backdropRecords,
  themes: themeRecords,
  showcaseMixedBaseIds,
  accessories: accessoryRecords,
});
