// What the Targets view shows of a table's rows, worked out apart from the
// page: the status line, the chart's series, the order of the rows.
import type { TargetRow } from "./engine";

export function formatCount(n: number): string {
  return n.toLocaleString("en-US");
}

// "17,018 lines, 0.41 s"
export function linesStatus(lines: number, seconds: number): string {
  return `${formatCount(lines)} ${lines === 1 ? "line" : "lines"}, ${seconds.toFixed(2)} s`;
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

// The chart's three columns: targets, the ways of reached targets (null at
// unreached ones, so that no line bridges them) and the marks of unreached
// targets (at the bottom, null elsewhere). A run of unreached targets is
// given by its first and last target, so the columns grow with the rows,
// not with the width of the range.
export function chartColumns(
  rows: readonly TargetRow[],
  from: number,
  to: number,
  bottom: number,
): [number[], (number | null)[], (number | null)[]] {
  const xs: number[] = [];
  const ways: (number | null)[] = [];
  const marks: (number | null)[] = [];
  const gap = (first: number, last: number) => {
    if (first > last) return;
    xs.push(first);
    ways.push(null);
    marks.push(bottom);
    if (last > first) {
      xs.push(last);
      ways.push(null);
      marks.push(bottom);
    }
  };
  let next = from;
  for (const row of rows) {
    gap(next, row.target - 1);
    xs.push(row.target);
    ways.push(row.ways);
    marks.push(null);
    next = row.target + 1;
  }
  gap(next, to);
  return [xs, ways, marks];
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
