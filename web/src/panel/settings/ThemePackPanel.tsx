import { useCallback, useEffect, useRef, useState } from "react";
import { useTranslations } from "@/state/i18n";
import { CardText, SettingsCard } from "./SettingsCard";
import { loadThemePackList, loadThemePacksDir, type InstalledThemePack } from "./themePacks";

function ThemePackCard(props: { pack: InstalledThemePack; noDescription: string }) {
  const { pack } = props;
  return (
    <div className="space-y-2 rounded-xl border border-[#E8E0D2] bg-[#FFFBF5] p-4">
      <div className="flex items-start justify-between gap-2">
        <div className="min-w-0">
          <div className="truncate text-sm font-bold text-[#25221F]">{pack.name}</div>
          <div className="text-xs text-[#7A7A7A]">v{pack.version}</div>
        </div>
        <span className="shrink-0 rounded-full bg-[#E7F5EF] px-2 py-0.5 text-xs font-semibold text-[#4F9D82]">
          {pack.pack_type || "theme"}
        </span>
      </div>
      <p className="text-xs leading-snug text-[#7A7A7A]">
        {pack.description || props.noDescription}
      </p>
      <p className="break-all text-xs text-[#9A9A9A]">
        {pack.author || "Unknown"} · {pack.path}
      </p>
    </div>
  );
}

/** The installed theme packs, for display only: nothing here opens, installs or applies one. */
export function ThemePackPanel() {
  const t = useTranslations();
  const [directory, setDirectory] = useState<string | null>(null);
  const [packs, setPacks] = useState<InstalledThemePack[]>([]);
  const [loading, setLoading] = useState(true);
  // Only the latest load may fill the panel, and none after it is gone.
  const latestLoad = useRef(0);

  const load = useCallback(async () => {
    const load = ++latestLoad.current;
    setLoading(true);
    const [dir, list] = await Promise.all([loadThemePacksDir(), loadThemePackList()]);
    if (load !== latestLoad.current) return;
    setDirectory(dir);
    setPacks(list);
    setLoading(false);
  }, []);

  useEffect(() => {
    void load();
    return () => {
      latestLoad.current += 1;
    };
  }, [load]);

  return (
    <SettingsCard className="space-y-4">
      <div className="flex items-start gap-4">
        <CardText title={t.themePacks.title} description={t.themePacks.description} />
        <button
          type="button"
          onClick={() => void load()}
          className="shrink-0 rounded-lg border border-[#BFDCCD] px-3 py-1 text-xs font-semibold text-[#4F9D82] hover:border-[#7BC8A8]"
        >
          {t.themePacks.refresh}
        </button>
      </div>
      {directory !== null ? (
        <div className="rounded-xl bg-[#F1EAE0] px-4 py-3">
          <div className="text-xs font-semibold text-[#7A7A7A]">{t.themePacks.directory}</div>
          <div className="break-all font-mono text-xs text-[#25221F]">{directory}</div>
        </div>
      ) : null}
      {loading ? (
        <p className="text-sm text-[#9A9A9A]">{t.themePacks.loading}</p>
      ) : (
        <div className="grid grid-cols-2 gap-3">
          {packs.map((pack) => (
            <ThemePackCard
              key={`${pack.path}\u0000${pack.id}`}
              pack={pack}
              noDescription={t.themePacks.noDescription}
            />
          ))}
        </div>
      )}
    </SettingsCard>
  );
}
