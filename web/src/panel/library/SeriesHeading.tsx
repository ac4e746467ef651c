// Title, description and item count of one library section.
import { useTranslations } from "@/state/i18n";

export function CountBadge({ count }: { count: number }) {
  const t = useTranslations();
  return (
    <span className="shrink-0 rounded-full bg-[#F3EEE5] px-2.5 py-0.5 text-xs font-medium text-[#6F685E]">
      {count} {t.collection.countSuffix}
    </span>
  );
}

export function SeriesHeading(props: {
  title: string;
  description: string;
  count: number;
  level?: "series" | "bases";
}) {
  const Heading = props.level === "bases" ? "h3" : "h2";
  return (
    <div className="flex items-start justify-between gap-3">
      <div className="min-w-0">
        <Heading
          className={
            props.level === "bases"
              ? "text-sm font-semibold text-[#25221F]"
              : "text-lg font-bold text-[#25221F]"
          }
        >
          {props.title}
        </Heading>
        <p className="mt-0.5 text-xs leading-5 text-[#6F685E]">{props.description}</p>
      </div>
      <CountBadge count={props.count} />
    </div>
  );
}
