/**
 * Rearranges `values` so that the element at `k` is the one a full ascending sort would put
 * there, everything before it no greater and everything after it no smaller, in linear time on
 * average (Hoare's selection with a median-of-three pivot). The values must not be NaN.
 * Selecting another index below `k` afterwards may pass `k` as `end`.
 */
export function selectNth(values: Float64Array, k: number, end = values.length): number {
  let left = 0;
  let right = end - 1;
  while (right > left) {
    const middle = (left + right) >>> 1;
    // Order left, middle and right; the middle one is the pivot and guards both scans.
    if (values[middle]! < values[left]!) swap(values, middle, left);
    if (values[right]! < values[left]!) swap(values, right, left);
    if (values[right]! < values[middle]!) swap(values, right, middle);
    const pivot = values[middle]!;
    let i = left;
    let j = right;
    while (i <= j) {
      while (values[i]! < pivot) i++;
      while (values[j]! > pivot) j--;
      if (i <= j) {
        swap(values, i, j);
        i++;
        j--;
      }
    }
    // [left, j] <= pivot <= [i, right], and anything between i and j equals the pivot.
    if (k <= j) right = j;
    else if (k >= i) left = i;
    else break;
  }
  return values[k]!;
}

function swap(values: Float64Array, a: number, b: number): void {
  const held = values[a]!;
  values[a] = values[b]!;
  values[b] = held;
}
