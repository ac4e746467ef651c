import { baseRecords } from "./bases";
import type { AccessoryRecord } from "./records";

/** An accessory card of a model base: its name, text, swatch, download path, version, size and digest are the base's. */
function baseAccessory(baseId: string, seriesId: string, imagePath: string): AccessoryRecord {
  const base = baseRecords.find((b) => b.id === baseId);
  if (!base || base.type !== "model" || !base.download_path || !base.asset_version) {
    throw new Error(`accessory ${baseId} names no model base`);
  }
  return {
    id: baseId,
    series_id: seriesId,
    name: base.name,
    description: base.description,
    kind: "base",
    image_path: imagePath,
    swatch: base.swatch,
    model_base_id: baseId,
    download_path: base.download_path,
    asset_version: base.asset_version,
    // Absent stays absent: such a file downloads unchecked instead of failing every check.
    ...(base.bytes === undefined ? {} : { bytes: base.bytes }),
    ...(base.sha256 === undefined ? {} : { sha256: base.sha256 }),
  };
}

export const accessoryRecords: readonly AccessoryRecord[] = [
  baseAccessory("kestu-base-01", "kestu", "/models/kestu/accessories/base-01.png"),
  baseAccessory("kestu-base-02", "kestu", "/models/kestu/accessories/base-02.png"),
  baseAccessory("kestu-base-03", "kestu", "/models/kestu/accessories/base-03.png"),
  baseAccessory("kestu-base-04", "kestu", "/models/kestu/accessories/base-04.png"),
  baseAccessory("kestu-base-05", "kestu", "/models/kestu/accessories/base-05.png"),
  baseAccessory("kestu-base-06", "kestu", "/models/kestu/accessories/base-06.png"),
  baseAccessory("zibbo-base-01", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-01.png"),
  baseAccessory("zibbo-base-02", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-02.png"),
  baseAccessory("zibbo-base-03", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-03.png"),
  baseAccessory("zibbo-base-04", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-04.png"),
  baseAccessory("zibbo-base-05", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-05.png"),
  baseAccessory("zibbo-base-06", "zibbo", "/models/zibbo-troupe/accessories/zibbo-base-06.png"),
];
