// This window's copy of the user's custom-figure list, fed into the figure registry, plus the notice
// line that the control panel shows.
import { create, type StoreApi, type UseBoundStore } from "zustand";
import { errorText } from "@/shell";
import { listCustomFigures } from "../commands";
import type { CustomFigureRecord } from "../customFigureRecord";
import { setCustomPetRecords } from "../registry";

export type CustomFigureStatus = "idle" | "loading" | "ready" | "error";

export interface CustomFigureState {
  figures: CustomFigureRecord[];
  status: CustomFigureStatus;
  error: string | null;
  notice: string | null;
  /** Full load of the list; never rejects. */
  load: () => Promise<void>;
  refresh: () => Promise<void>;
  setNotice: (notice: string | null) => void;
}

export type CustomFigureStore = UseBoundStore<StoreApi<CustomFigureState>>;

/** Two lists with the same signature count as unchanged; every metadata or thumbnail change renews `updatedAt`. */
export function customFiguresSignature(figures: readonly CustomFigureRecord[]): string {
  return figures
    .map((figure) => `${figure.id}:${figure.updatedAt}:${figure.thumbnailFile ?? ""}`)
    .join("|");
}

export function createCustomFigureStore(): CustomFigureStore {
  return create<CustomFigureState>()((set, get) => {
    const load = async () => {
      set({ status: "loading", error: null });
      try {
        const figures = await listCustomFigures();
        setCustomPetRecords(figures);
        set({ figures, status: "ready", error: null });
      } catch (reason) {
        // `figures` only ever holds a list the host answered, so a failure keeps the last good list (empty
        // before the first success) rather than dropping figures that are still on disk from the current
        // figure and the showcase.
        setCustomPetRecords(get().figures);
        set({ status: "error", error: errorText(reason) });
      }
    };
    return {
      figures: [],
      status: "idle",
      error: null,
      notice: null,
      load,
      refresh: load,
      setNotice: (notice) => set({ notice }),
    };
  });
}

export const useCustomFigureStore: CustomFigureStore = createCustomFigureStore();

/** The quiet refresh of the change event and the poll: replaces the list only when it changed. */
export async function refreshCustomFiguresIfChanged(
  store: CustomFigureStore = useCustomFigureStore,
): Promise<void> {
  let figures: CustomFigureRecord[];
  try {
    figures = await listCustomFigures();
  } catch {
    return; // the next event or poll tries again
  }
  const { figures: current, status } = store.getState();
  // An unchanged list still ends a failed load's error: the list could be read again.
  if (customFiguresSignature(figures) === customFiguresSignature(current)) {
    if (status !== "ready") store.setState({ status: "ready", error: null });
    return;
  }
  setCustomPetRecords(figures);
  store.setState({ figures, status: "ready", error: null });
}
