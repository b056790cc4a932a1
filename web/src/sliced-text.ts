// Text of many rows or lines (a save of 200,000 rows) made a slice at a time,
// in tasks of their own, so that no task on the page's thread grows with
// them: the parts, in order, to be put one after the other. A file is made
// of parts that are Blobs already (part()): one Blob made of all the text
// encodes it all in one task.

export function part(text: string): Blob {
  return new Blob([text]);
}

// Rows or lines per slice: a few milliseconds of the engine's formatting.
export const textSlice = 1000;

// `format` writes one slice (`first`: the first, which alone may carry a
// heading); between slices `pause` is waited for (it may throw to give up).
export async function textInSlices<Slice, Part = string>(
  items: { readonly length: number; slice(start: number, end: number): Slice },
  format: (slice: Slice, first: boolean) => Part,
  pause: () => Promise<void>,
  size = textSlice,
): Promise<Part[]> {
  const parts: Part[] = [];
  for (let at = 0; at === 0 || at < items.length; at += size) {
    if (at > 0) await pause();
    parts.push(format(items.slice(at, at + size), at === 0));
  }
  return parts;
}
