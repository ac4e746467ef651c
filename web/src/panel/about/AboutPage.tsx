// The "about" tab: brand, version, description, and the update check that opens a newer installer's
// address in the browser. Nothing is downloaded or installed here.
import { useEffect, useState } from "react";
import { currentPlatform, isUpdateSupported } from "@/panel/common/platform";
import { getAppVersion, openUrl } from "@/shell";
import { fillPlaceholders, useTranslations, type Language, type Messages } from "@/state/i18n";
import { usePetStore } from "@/state/store";
import { checkForUpdate, type UpdateResult } from "./updateCheck";
import { isAllowedInstallerUrl, type UpdateManifest } from "./updateManifest";

/** Shown until the shell answers, and whenever it does not (the permission set refuses the query). */
export const fallbackAppVersion = "0.1.4";

function notesFor(manifest: UpdateManifest, language: Language): string[] | undefined {
  const notes = manifest.notes;
  return notes?.[language] ?? notes?.zh ?? notes?.en;
}

function megabytes(bytes: number): string {
  return `${Math.round(bytes / 1024 / 1024)} MB`;
}

function statusLine(t: Messages, supported: boolean, result: UpdateResult | null): string {
  if (!supported) return t.about.updateUnavailableDescription;
  if (!result) return t.about.updateIdle;
  switch (result.status) {
    case "available":
      return fillPlaceholders(t.about.updateAvailable, { version: `v${result.manifest.version}` });
    case "current":
      return t.about.updateCurrent;
    default:
      return t.about.updateError;
  }
}

function UpdateDetails(props: { manifest: UpdateManifest; version: string }) {
  const t = useTranslations();
  const language = usePetStore((state) => state.language);
  const { manifest } = props;
  const rows: [string, string][] = [
    [t.about.currentVersion, `v${props.version}`],
    [t.about.latestVersion, `v${manifest.version}`],
    [t.about.releaseDate, manifest.releaseDate],
    [t.about.installerSize, megabytes(manifest.sizeBytes)],
  ];
  if (manifest.sha256 !== undefined) rows.push([t.about.sha256, manifest.sha256.slice(0, 16)]);
  const notes = notesFor(manifest, language);
  return (
    <div className="mt-4 space-y-3 text-left">
      <dl className="grid grid-cols-2 gap-x-4 gap-y-2 rounded-xl bg-[#FFFBF5] px-4 py-3 text-sm">
        {rows.map(([label, value]) => (
          <div key={label} className="contents">
            <dt className="text-[#7A7A7A]">{label}</dt>
            <dd className="break-all font-medium text-[#25221F]">{value}</dd>
          </div>
        ))}
      </dl>
      {notes && (
        <div className="text-sm">
          <div className="font-bold text-[#25221F]">{t.about.updateNotes}</div>
          {notes.map((note, index) => (
            <div key={index} className="mt-1 text-[#5A5A5A]">
              {`- ${note}`}
            </div>
          ))}
        </div>
      )}
    </div>
  );
}

export function AboutPage() {
  const t = useTranslations();
  const platform = currentPlatform;
  const supported = isUpdateSupported(platform);
  const [version, setVersion] = useState(fallbackAppVersion);
  const [result, setResult] = useState<UpdateResult | null>(null);
  const [checking, setChecking] = useState(false);
  const [opening, setOpening] = useState(false);
  const [openFailed, setOpenFailed] = useState(false);

  useEffect(() => {
    let active = true;
    getAppVersion().then(
      (answer) => {
        if (active) setVersion(String(answer));
      },
      () => {
        if (active) setVersion(fallbackAppVersion);
      },
    );
    return () => {
      active = false;
    };
  }, []);

  const check = async () => {
    if (platform === "other") return;
    setOpenFailed(false);
    setChecking(true);
    const next = await checkForUpdate({ currentVersion: version, platform });
    setResult(next);
    setChecking(false);
  };

  const download = async () => {
    if (
      !supported ||
      platform === "other" ||
      result?.status !== "available" ||
      !isAllowedInstallerUrl(result.manifest.downloadUrl, platform)
    ) {
      setOpenFailed(true);
      return;
    }
    setOpenFailed(false);
    setOpening(true);
    try {
      await openUrl(result.manifest.downloadUrl);
    } catch {
      setOpenFailed(true);
    } finally {
      setOpening(false);
    }
  };

  const buttonLabel = !supported
    ? t.about.updateUnavailable
    : checking
      ? t.about.checkingUpdate
      : opening
        ? t.about.openingDownload
        : result?.status === "available"
          ? t.about.downloadUpdate
          : t.about.checkUpdate;
  const details = result && result.status !== "error" ? result.manifest : null;
  // Windows and macOS have their own texts; any other platform the application runs on is Linux.
  const badges = [
    { windows: t.about.windows, macos: t.about.macos, other: t.about.linux }[platform],
    t.about.local,
    t.about.free,
  ];

  return (
    <div
      data-page="about"
      className="mx-auto flex w-full max-w-[36rem] flex-col items-center py-6 text-center"
    >
      <div className="flex h-20 w-20 items-center justify-center rounded-3xl bg-[#7BC8A8] text-4xl font-bold text-white shadow-cozy-sm">
        V
      </div>
      <h1 className="mt-4 text-2xl font-bold text-[#25221F]">Vellicor</h1>
      <p className="mt-1 text-sm text-[#7A7A7A]">
        {fillPlaceholders(t.about.version, { version })}
      </p>
      <p className="mt-4 text-sm leading-relaxed text-[#5A5A5A]">
        {
          {
            windows: t.about.description,
            macos: t.about.descriptionMacos,
            other: t.about.descriptionLinux,
          }[platform]
        }
      </p>
      <div className="mt-4 flex flex-wrap justify-center gap-2">
        {badges.map((badge) => (
          <span
            key={badge}
            className="rounded-full border border-[#BFDCCD] bg-[#F3FBF8] px-3 py-1 text-xs font-bold text-[#4F9D82]"
          >
            {badge}
          </span>
        ))}
      </div>

      <section className="mt-6 w-full rounded-2xl border border-[#E8E0D2] bg-white px-5 py-4">
        <h2 className="text-base font-bold text-[#25221F]">{t.about.checkUpdate}</h2>
        <p className="mt-1 text-sm text-[#7A7A7A]">{statusLine(t, supported, result)}</p>
        <button
          type="button"
          disabled={!supported || checking || opening}
          onClick={() => void (result?.status === "available" ? download() : check())}
          className="mt-3 rounded-xl bg-[#7BC8A8] px-4 py-2 text-sm font-bold text-white shadow-cozy-sm hover:bg-[#6AB897] disabled:cursor-not-allowed disabled:opacity-50"
        >
          {buttonLabel}
        </button>
        {openFailed && <p className="mt-2 text-sm text-[#D9534F]">{t.about.downloadOpenError}</p>}
        {details && <UpdateDetails manifest={details} version={version} />}
      </section>
    </div>
  );
}
