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

export function sortedRows(rows: readonly TargetRow[], key: SortKey, descending: boolean): TargetRow[] {
  const sign = descending ? -1 : 1;
  const byTarget = (a: TargetRow, b: TargetRow) => a.target - b.target;
  const compare =
    key === "target"
      ? byTarget
      : key === "ways"
        ? (a: TargetRow, b: TargetRow) => a.ways - b.ways || byTarget(a, b)
        : (a: TargetRow, b: TargetRow) => (a.line < b.line ? -1 : a.line > b.line ? 1 : byTarget(a, b));
  return rows.slice().sort((a, b) => sign * compare(a, b));
}
