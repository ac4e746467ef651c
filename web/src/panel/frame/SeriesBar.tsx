import type { SeriesCount, SeriesKey } from "@/panel/library/series";

/** The library's series with their figure counts; the active one is dark. */
export function SeriesBar(props: {
  entries: readonly SeriesCount[];
  active: SeriesKey;
  onOpen: (key: SeriesKey) => void;
}) {
  return (
    <div className="border-b border-[#E8E0D2] px-6 py-2">
      <div className="mx-auto flex max-w-[64rem] gap-2 overflow-x-auto">
        {props.entries.map((entry) => {
          const active = entry.id === props.active;
          return (
            <button
              key={entry.id}
              type="button"
              aria-pressed={active}
              onClick={() => props.onOpen(entry.id)}
              className={`flex shrink-0 items-center gap-2 whitespace-nowrap rounded-full px-3 py-1.5 text-xs font-bold ${
                active
                  ? "bg-[#25221F] text-white"
                  : "border border-[#E8E0D2] bg-white text-[#25221F] hover:bg-[#F1EAE0]"
              }`}
            >
              <span>{entry.title}</span>
              <span
                className={`rounded-full px-1.5 text-[10px] ${
                  active ? "bg-white/20 text-white" : "bg-[#F1EAE0] text-[#7A7A7A]"
                }`}
              >
                {entry.count}
              </span>
            </button>
          );
        })}
      </div>
    </div>
  );
}
