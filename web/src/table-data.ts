// What the Targets view shows of a table's rows, worked out apart from the
// page: the status line and the order of the rows.
import type { TableRows } from "./packed-rows";

const counts = new Intl.NumberFormat("en-US");

// How many unreached targets the page lists (the count says how many more).
export const unreachedShown = 2000;

export function formatCount(n: number): string {
  return counts.format(n);
}

// "17,018 lines, 0.41 s", or with the lines that hit exactly: "17,018 lines, 17,010 exact, 0.41 s"
export function linesStatus(lines: number, seconds: number, exact?: number): string {
  return (
    `${formatCount(lines)} ${lines === 1 ? "line" : "lines"}, ` +
    (exact === undefined ? "" : `${formatCount(exact)} exact, `) +
    `${seconds.toFixed(2)} s`
  );
}

// Index of the row of target in targets sorted ascending; -1 when unreached.
export function rowIndex(targets: ArrayLike<number>, target: number): number {
  let lo = 0;
  let hi = targets.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const t = targets[mid];
    if (t === target) return mid;
    if (t < target) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

export type SortKey = "target" | "ways" | "line";

// The order of the rows (by their places in the table, which is in the
// order of the targets) by a column, ties by target.
function rowOrder(table: TableRows, key: SortKey, descending: boolean): (a: number, b: number) => number {
  const sign = descending ? -1 : 1;
  const { ways } = table;
  const byTarget = (a: number, b: number) => a - b;
  const compare =
    key === "target"
      ? byTarget
      : key === "ways"
        ? (a: number, b: number) => ways[a] - ways[b] || a - b
        : (a: number, b: number) => table.compareLines(a, b) || a - b;
  return (a, b) => sign * compare(a, b);
}

// The places of the rows in that order, at once (for the tests).
export function sortedRows(table: TableRows, key: SortKey, descending: boolean): Uint32Array {
  return identity(table.length).sort(rowOrder(table, key, descending));
}

// The places of the rows in the table's own order.
export function identity(n: number): Uint32Array {
  return inOrder(n).slice(0, n);
}

// The same made only a slice at a time, as slices are asked for.
export function inOrder(n: number): {
  readonly length: number;
  slice(start: number, end: number): Uint32Array;
} {
  return {
    length: n,
    slice(start, end) {
      const order = new Uint32Array(Math.max(0, Math.min(n, end) - start));
      for (let i = 0; i < order.length; ++i) order[i] = start + i;
      return order;
    },
  };
}

// The same order worked out in slices of about `budgetMs` each, waiting for
// `pause` between them (which may throw to give up), so that sorting a
// table of any size leaves the page's thread free between slices: blocks
// sorted one at a time, then merged.
export async function sortInSlices(
  table: TableRows,
  key: SortKey,
  descending: boolean,
  pause: () => Promise<void>,
  budgetMs = 6,
  now: () => number = () => performance.now(),
): Promise<Uint32Array> {
  const compare = rowOrder(table, key, descending);
  const n = table.length;
  let from: Uint32Array = identity(n);
  let sliceStart = now();
  const due = () => now() - sliceStart >= budgetMs;
  const breathe = async () => {
    await pause();
    sliceStart = now();
  };
  const block = 1024;
  for (let lo = 0; lo < n; lo += block) {
    const hi = Math.min(n, lo + block);
    from.subarray(lo, hi).sort(compare);
    if (hi < n && due()) await breathe();
  }
  let to: Uint32Array = new Uint32Array(n);
  for (let width = block; width < n; width *= 2) {
    for (let lo = 0; lo < n; lo += 2 * width) {
      const mid = Math.min(n, lo + width);
      const hi = Math.min(n, lo + 2 * width);
      let i = lo;
      let j = mid;
      for (let k = lo; k < hi; ++k) {
        to[k] = j >= hi || (i < mid && compare(from[i], from[j]) <= 0) ? from[i++] : from[j++];
        if ((k & 1023) === 1023 && due()) await breathe();
      }
    }
    [from, to] = [to, from];
  }
  return from;
}
