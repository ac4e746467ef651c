// The figure library page (the "collection" tab).
import type { SeriesKey } from "./series";

export function LibraryPage(_props: {
  onShowDisplay: () => void;
  onActiveSeriesChange: (key: SeriesKey) => void;
}) {
  return <section aria-label="Library" data-page="collection" />;
}
