// Text of many rows or lines (a save of 200,000 rows) made a slice at a time,
// in tasks of their own, so that no task on the page's thread grows with
// them: the parts, in order, to be put one after the other.

// Rows or lines per slice: a few milliseconds of the engine's formatting.
export const textSlice = 2000;

// `format` writes one slice (`first`: the first, which alone may carry a
// heading); between slices `pause` is waited for (it may throw to give up).
export async function textInSlices<T>(
  items: readonly T[],
  format: (slice: T[], first: boolean) => string,
  pause: () => Promise<void>,
  size = textSlice,
): Promise<string[]> {
  const parts: string[] = [];
  for (let at = 0; at === 0 || at < items.length; at += size) {
    if (at > 0) await pause();
    parts.push(format(items.slice(at, at + size), at === 0));
  }
  return parts;
}
