/** FNV-1a over UTF-16 code units, as an unsigned 32-bit number. */
export function fnv1a32(text: string): number {
  let h = 2166136261;
  for (let i = 0; i < text.length; i++) {
    h ^= text.charCodeAt(i);
    h = Math.imul(h, 16777619) >>> 0;
  }
  return h >>> 0;
}

/**
 * One base per figure. "mixed-rounds" deals the mixed stands in an order that depends only on
 * the figures and their order, so the same showcase always stands on the same stands.
 */
export function assignMixedBases(
  baseId: string,
  figureIds: readonly string[],
  mixedBaseIds: readonly string[],
): string[] {
  if (baseId !== "mixed-rounds") return figureIds.map(() => baseId);
  if (mixedBaseIds.length === 0) return figureIds.map(() => "classic-round");
  const key = figureIds.join("|");
  const order = mixedBaseIds
    .map((id, position) => ({ id, position, hash: fnv1a32(`${key}:${id}`) }))
    .sort((a, b) => a.hash - b.hash || a.position - b.position)
    .map((entry) => entry.id);
  return figureIds.map((_, i) => order[i % order.length] as string);
}
