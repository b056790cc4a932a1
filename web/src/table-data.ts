// What the Targets view shows of a table's rows, worked out apart from the
// page: the status line and the order of the rows.
import type { TargetRow } from "./engine";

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

// Index of the row of target in rows sorted by target; -1 when unreached.
export function rowIndex(rows: readonly TargetRow[], target: number): number {
  let lo = 0;
  let hi = rows.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    const t = rows[mid].target;
    if (t === target) return mid;
    if (t < target) lo = mid + 1;
    else hi = mid - 1;
  }
  return -1;
}

export type SortKey = "target" | "ways" | "line";

// The order of the rows by a column, ties by target.
function rowOrder(key: SortKey, descending: boolean): (a: TargetRow, b: TargetRow) => number {
  const sign = descending ? -1 : 1;
  const byTarget = (a: TargetRow, b: TargetRow) => a.target - b.target;
  const compare =
    key === "target"
      ? byTarget
      : key === "ways"
        ? (a: TargetRow, b: TargetRow) => a.ways - b.ways || byTarget(a, b)
        : (a: TargetRow, b: TargetRow) => (a.line < b.line ? -1 : a.line > b.line ? 1 : byTarget(a, b));
  return (a, b) => sign * compare(a, b);
}

export function sortedRows(rows: readonly TargetRow[], key: SortKey, descending: boolean): TargetRow[] {
  return rows.slice().sort(rowOrder(key, descending));
}

// The same order worked out in slices of about `budgetMs` each, waiting for
// `pause` between them (which may throw to give up), so that sorting a
// table of any size leaves the page's thread free between slices: blocks
// sorted one at a time, then merged.
export async function sortInSlices(
  rows: readonly TargetRow[],
  key: SortKey,
  descending: boolean,
  pause: () => Promise<void>,
  budgetMs = 10,
  now: () => number = () => performance.now(),
): Promise<TargetRow[]> {
  const compare = rowOrder(key, descending);
  const n = rows.length;
  let from = rows.slice();
  let sliceStart = now();
  const due = () => now() - sliceStart >= budgetMs;
  const breathe = async () => {
    await pause();
    sliceStart = now();
  };
  const block = 1024;
  for (let lo = 0; lo < n; lo += block) {
    const hi = Math.min(n, lo + block);
    const part = from.slice(lo, hi).sort(compare);
    for (let i = lo; i < hi; ++i) from[i] = part[i - lo];
    if (hi < n && due()) await breathe();
  }
  let to = new Array<TargetRow>(n);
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
