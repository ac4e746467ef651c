import type { ReactNode } from "react";

/** The white, rounded card every block of the settings page sits on. */
export function SettingsCard(props: { children: ReactNode; className?: string }) {
  return (
    <div
      className={`rounded-2xl border border-[#E8E0D2] bg-white p-5 shadow-cozy-sm ${props.className ?? ""}`}
    >
      {props.children}
    </div>
  );
}

/** A card's title and description, on the left of its control. */
export function CardText(props: { title: string; description?: string }) {
  return (
    <div className="min-w-0 flex-1">
      <h3 className="text-base font-bold text-[#25221F]">{props.title}</h3>
      {props.description ? (
        <p className="mt-1 text-sm leading-snug text-[#7A7A7A]">{props.description}</p>
      ) : null}
    </div>
  );
}
