// Release versions compared part by part: "1.10" is newer than "1.9", "1.2" equals "1.2.0", and a
// part is read only up to its first non-digit ("3-beta" is 3, "rc1" is 0).
function versionPart(part: string): number {
  const digits = /^\d*/.exec(part)?.[0] ?? "";
  return digits === "" ? 0 : Number.parseInt(digits, 10);
}

/** Positive when a is newer than b, negative when older, 0 when equal. */
export function compareVersions(a: string, b: string): number {
  const left = a.split(".").map(versionPart);
  const right = b.split(".").map(versionPart);
  const length = Math.max(left.length, right.length);
  for (let i = 0; i < length; i += 1) {
    const difference = (left[i] ?? 0) - (right[i] ?? 0);
    if (difference !== 0) return difference;
  }
  return 0;
}
