// The address under which the page can read a local file that a command named by its absolute
// path. The host serves it only inside the asset scope.
export function convertFileSrc(absolutePath: string): string {
  return `asset://localhost/${encodeURIComponent(absolutePath)}`;
}
