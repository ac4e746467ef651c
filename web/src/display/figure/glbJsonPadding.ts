// Some exporters pad a GLB's JSON chunk to its 4-byte boundary with zero bytes instead of
// spaces. The native inspection accepts that padding, but the browser's JSON parser rejects the
// zeros ("Unexpected non-whitespace character after JSON"), so the loader would fail on a file
// the import has already accepted.

const glbMagic = 0x46546c67; // "glTF"
const jsonChunkType = 0x4e4f534a; // "JSON"
const headerBytes = 12;
const chunkHeaderBytes = 8;
// The bytes the inspection drops from the end of the JSON chunk.
const trailingPadding = new Set([0x00, 0x09, 0x0a, 0x0d, 0x20]);

/**
 * Turns the zero bytes in the trailing padding of every JSON chunk of a GLB into spaces, in
 * place, and answers whether anything changed. Anything that is not a well-formed GLB container
 * is left for the loader to judge.
 */
export function spaceOutGlbJsonPadding(data: ArrayBuffer): boolean {
  if (data.byteLength < headerBytes) return false;
  const view = new DataView(data);
  if (view.getUint32(0, true) !== glbMagic) return false;
  const bytes = new Uint8Array(data);
  const end = Math.min(view.getUint32(8, true), data.byteLength);
  let changed = false;
  let offset = headerBytes;
  while (offset + chunkHeaderBytes <= end) {
    const length = view.getUint32(offset, true);
    const type = view.getUint32(offset + 4, true);
    const start = offset + chunkHeaderBytes;
    if (start + length > end) break;
    if (type === jsonChunkType) {
      const body = bytes.subarray(start, start + length);
      for (let i = body.length - 1; i >= 0; i--) {
        const byte = body[i] ?? 0x20;
        if (!trailingPadding.has(byte)) break;
        if (byte === 0x00) {
          body[i] = 0x20;
          changed = true;
        }
      }
    }
    offset = start + length;
  }
  return changed;
}
