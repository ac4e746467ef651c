// Sizes and SHA-256 digests of the model files, read at build time from the generated digest listing
// that sits beside the hosted files. A path missing from the listing has no digest yet.

export interface FileDigest {
  bytes: number;
  sha256: string;
}

const listings = import.meta.glob<Record<string, FileDigest>>(
  "../../../../asset-host/digests.json",
  {
    eager: true,
    import: "default",
  },
);

const listing: Record<string, FileDigest> = Object.values(listings)[0] ?? {};

/** Whether the digest listing was found when the front end was built. */
export const digestListingPresent = Object.keys(listing).length > 0;

/** The digest listing's entry of a file, by its path below the repository root ("asset-host/static/..."). */
export function listedFileDigest(repoPath: string): FileDigest | undefined {
  return listing[repoPath];
}

/** Size and digest of a file on the official asset host, by its download path ("/static/..."). */
export function hostedFileDigest(downloadPath: string): FileDigest {
  const entry = listedFileDigest(`asset-host${downloadPath}`);
  return { bytes: entry?.bytes ?? 0, sha256: entry?.sha256 ?? "" };
}
