// The library's download bookkeeping as plain transitions, so that each step can be checked alone.
// The bookkeeping never removes an id from `cached`, and no step touches another id.

export interface LibraryDownloadState {
  cached: ReadonlySet<string>;
  downloading: ReadonlySet<string>;
  failed: ReadonlySet<string>;
  progress: Readonly<Record<string, number>>;
  lastError: string | null;
}

export const initialDownloadState: LibraryDownloadState = {
  cached: new Set(),
  downloading: new Set(),
  failed: new Set(),
  progress: {},
  lastError: null,
};

function withId(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  return set.has(id) ? set : new Set(set).add(id);
}

function withoutId(set: ReadonlySet<string>, id: string): ReadonlySet<string> {
  if (!set.has(id)) return set;
  const next = new Set(set);
  next.delete(id);
  return next;
}

function withoutProgress(
  progress: Readonly<Record<string, number>>,
  id: string,
): Readonly<Record<string, number>> {
  if (!Object.hasOwn(progress, id)) return progress;
  const next = { ...progress };
  delete next[id];
  return next;
}

export function cachedLoaded(
  state: LibraryDownloadState,
  cached: ReadonlySet<string>,
): LibraryDownloadState {
  // Downloads that finished before the listing answered stay cached.
  const merged = new Set(cached);
  for (const id of state.cached) merged.add(id);
  return { ...state, cached: merged };
}

export function downloadStarted(state: LibraryDownloadState, id: string): LibraryDownloadState {
  return {
    ...state,
    lastError: null,
    downloading: withId(state.downloading, id),
    progress: { ...state.progress, [id]: 0 },
    failed: withoutId(state.failed, id),
  };
}

export function downloadProgressed(
  state: LibraryDownloadState,
  id: string,
  progress: number,
): LibraryDownloadState {
  // A late message of a download that has already ended is dropped.
  if (!state.downloading.has(id)) return state;
  return { ...state, progress: { ...state.progress, [id]: progress } };
}

export function downloadSucceeded(state: LibraryDownloadState, id: string): LibraryDownloadState {
  return {
    ...state,
    downloading: withoutId(state.downloading, id),
    progress: withoutProgress(state.progress, id),
    cached: withId(state.cached, id),
  };
}

export function downloadFailed(
  state: LibraryDownloadState,
  id: string,
  message: string,
): LibraryDownloadState {
  return {
    ...state,
    downloading: withoutId(state.downloading, id),
    progress: withoutProgress(state.progress, id),
    failed: withId(state.failed, id),
    lastError: message,
  };
}

export function errorDismissed(state: LibraryDownloadState): LibraryDownloadState {
  return state.lastError === null ? state : { ...state, lastError: null };
}
