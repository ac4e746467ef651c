import type { ReactNode } from "react";

/** A titled block of a page; `aside` sits at the right end of the title row. */
export function PanelSection(props: { title: string; aside?: ReactNode; children: ReactNode }) {
  return (
    <section className="space-y-3">
      <div className="flex items-center justify-between gap-3">
        <h2 className="text-base font-bold text-[#25221F]">{props.title}</h2>
        {props.aside}
      </div>
      {props.children}
    </section>
  );
}
