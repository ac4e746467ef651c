// Per-window map from a figure or base id to its model address, at most 8 entries,
// least recently used first out.
const capacity = 8;
const entries = new Map<string, string>();

function revoke(url: string): void {
  if (url.startsWith("blob:")) URL.revokeObjectURL(url);
}

export const modelUrlCache = {
  get(id: string): string | undefined {
    const url = entries.get(id);
    if (url === undefined) return undefined;
    entries.delete(id);
    entries.set(id, url);
    return url;
  },
  set(id: string, url: string): void {
    const previous = entries.get(id);
    if (previous !== undefined && previous !== url) revoke(previous);
    entries.delete(id);
    entries.set(id, url);
    while (entries.size > capacity) {
      const oldest = entries.keys().next().value as string;
      revoke(entries.get(oldest) as string);
      entries.delete(oldest);
    }
  },
  has(id: string): boolean {
    return entries.has(id);
  },
  clear(): void {
    for (const url of entries.values()) revoke(url);
    entries.clear();
  },
  get size(): number {
    return entries.size;
  },
};
