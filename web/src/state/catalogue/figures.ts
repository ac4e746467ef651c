import figureListJson from "./figures.json?raw";
import { hostedFileDigest, listedFileDigest, type FileDigest } from "./assetDigests";
import type { AssetVariant, FigureRecord } from "./records";

// The figure list is kept as one JSON text and parsed when the script loads. Sizes and digests are not
// written in it: they come from the digest listing and are put in their place (after `asset_version`).

type FigureWithoutDigest = Omit<FigureRecord, "bytes" | "sha256">;

/** A shipped figure's file is the one under the application's resources when the host does not list it. */
function figureFileDigest(figure: FigureWithoutDigest): Partial<FileDigest> {
  const hosted = hostedFileDigest(figure.download_path);
  if (hosted.sha256 !== undefined || figure.delivery !== "bundled") return hosted;
  const shipped = listedFileDigest(`resources/models/${figure.id}/model.glb`);
  return shipped ? { bytes: shipped.bytes, sha256: shipped.sha256 } : hosted;
}

function withVariantDigest(variant: AssetVariant, name: string): AssetVariant {
  if (name !== "web" || variant.format !== "glb") return variant;
  const { format, download_path, asset_version, ...rest } = variant;
  return { format, download_path, asset_version, ...hostedFileDigest(download_path), ...rest };
}

function withDigests(figure: FigureWithoutDigest): FigureRecord {
  const { asset_variants, ...fields } = figure;
  const record: FigureRecord = { ...fields, ...figureFileDigest(figure) };
  if (asset_variants) {
    record.asset_variants = Object.fromEntries(
      Object.entries(asset_variants).map(([name, variant]) => [
        name,
        withVariantDigest(variant, name),
      ]),
    );
  }
  return record;
}

export const figureRecords: readonly FigureRecord[] = (
  JSON.parse(figureListJson) as FigureWithoutDigest[]
).map(withDigests);
