// Sizes and SHA-256 digests of the model files, read at build time from the generated digest listing
// that sits beside the hosted files. The listing must exist: without it the build fails rather than
// ship a catalogue without digests. A path the listing does not name has no size or digest.
import listing from "../../../../asset-host/digests.json";

export interface FileDigest {
  bytes: number;
  sha256: string;
}

const digests: Readonly<Record<string, FileDigest>> = listing;

/** The digest listing's entry of a file, by its path below the repository root ("asset-host/static/..."). */
export function listedFileDigest(repoPath: string): FileDigest | undefined {
  return Object.hasOwn(digests, repoPath) ? digests[repoPath] : undefined;
}

/** Size and digest of a file on the official asset host, by its download path ("/static/..."); none when unlisted. */
export function hostedFileDigest(downloadPath: string): Partial<FileDigest> {
  const entry = listedFileDigest(`asset-host${downloadPath}`);
  return entry ? { bytes: entry.bytes, sha256: entry.sha256 } : {};
}
