// Text of many rows or lines (a save of 200,000 rows) made a slice at a time,
// in tasks of their own, so that no task on the page's thread grows with
// them: the parts, in order, to be put one after the other. A file is made
// of parts that are Blobs already (part()): one Blob made of all the text
// encodes it all in one task.

export function part(text: string): Blob {
  return new Blob([text]);
}

// Rows or lines per part: a millisecond or two of the engine's formatting.
export const textSlice = 250;

// `format` writes one part (`first`: the first, which alone may carry a
// heading); once parts have taken `budgetMs` of the page's thread, `pause`
// is waited for (it may throw to give up) before the next.
export async function textInSlices<Slice, Part = string>(
  items: { readonly length: number; slice(start: number, end: number): Slice },
  format: (slice: Slice, first: boolean) => Part,
  pause: () => Promise<void>,
  size = textSlice,
  budgetMs = 6,
  now: () => number = () => performance.now(),
): Promise<Part[]> {
  const parts: Part[] = [];
  let started = now();
  for (let at = 0; at === 0 || at < items.length; at += size) {
    if (at > 0 && now() - started >= budgetMs) {
      await pause();
      started = now();
    }
    parts.push(format(items.slice(at, at + size), at === 0));
  }
  return parts;
}
