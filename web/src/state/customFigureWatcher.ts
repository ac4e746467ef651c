// Keeps this window's custom-figure list current: the host's change event, and a poll every 2 s for
// whatever the event misses (or when the subscription is refused).
import { listen } from "@/shell";
import { CUSTOM_FIGURES_CHANGED_EVENT } from "./commands";
import {
  refreshCustomFiguresIfChanged,
  useCustomFigureStore,
} from "./customFigures/customFigureStore";

const pollIntervalMs = 2000;

let subscribed = false;
let pollTimer: ReturnType<typeof setInterval> | null = null;

const quietRefresh = () => {
  void refreshCustomFiguresIfChanged();
};

/** Loads the list, then subscribes and starts the poll once per page; never rejects. */
export async function startCustomFigureWatcher(): Promise<void> {
  await useCustomFigureStore.getState().load();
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
}
