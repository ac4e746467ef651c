/**
 * Fills "{name}" placeholders: for each value, in the object's order, the first occurrence of its
 * placeholder is replaced by the value's text. Further occurrences and placeholders without a
 * value stay as they are.
 */
export function fillPlaceholders(text: string, values: Readonly<Record<string, unknown>>): string {
  let result = text;
  for (const [name, value] of Object.entries(values)) {
    // A replacer function keeps "$&" and the like in the value literal.
    result = result.replace(`{${name}}`, () => String(value));
  }
  return result;
}
