// Keeps this window's custom-figure list current: the host's change event, and a poll every 2 s for
// whatever the event misses (or when the subscription is refused).
import { listen } from "@/shell";
import { CUSTOM_FIGURES_CHANGED_EVENT } from "./commands";
import {
  refreshCustomFiguresIfChanged,
  useCustomFigureStore,
  type CustomFigureStore,
} from "./customFigures/customFigureStore";

const pollIntervalMs = 2000;

/** A watcher of one list store: its start loads the list, then subscribes and polls once for good. */
export function createCustomFigureWatcher(store: CustomFigureStore): () => Promise<void> {
  let subscribed = false;
  let pollTimer: ReturnType<typeof setInterval> | null = null;
  const quietRefresh = () => {
    void refreshCustomFiguresIfChanged(store);
  };
  return async () => {
    await store.getState().load();
    if (!subscribed) {
      subscribed = true;
      try {
        await listen(CUSTOM_FIGURES_CHANGED_EVENT, quietRefresh);
      } catch (reason) {
        subscribed = false;
        console.warn("Custom figure catalog event listener unavailable", reason);
      }
    }
    if (pollTimer === null) pollTimer = setInterval(quietRefresh, pollIntervalMs);
  };
}

/** Started once by the page boot in both windows; never rejects. */
export const startCustomFigureWatcher: () => Promise<void> =
  createCustomFigureWatcher(useCustomFigureStore);
