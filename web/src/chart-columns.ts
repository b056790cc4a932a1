// What the chart draws: one column per pixel (or per target, when the range
// is narrower than the chart), each with the least and the most ways of the
// reached targets in it and whether a target in it is not reached. The
// columns are worked out in one walk over the rows, so that a range of four
// billion targets costs no more to draw than its rows and the chart's width.
import type { TargetRow } from "./engine";

export interface ChartColumns {
  xs: number[]; // the middle target of each column
  most: (number | null)[]; // null where no target of the column is reached
  least: (number | null)[];
  marks: (number | null)[]; // bottom where a target of the column is not reached, else null
  firsts: number[]; // each column's first target
  lasts: number[]; // each column's last target
  single: boolean; // every column is one target
}

// Rows sorted by target, all within from..to; at most `columns` columns.
export function chartColumns(
  rows: readonly TargetRow[],
  from: number,
  to: number,
  columns: number,
  bottom: number,
): ChartColumns {
  const span = to - from + 1;
  const n = Math.max(1, Math.min(Math.floor(columns), span));
  const out: ChartColumns = {
    xs: [],
    most: [],
    least: [],
    marks: [],
    firsts: [],
    lasts: [],
    single: n === span,
  };
  let r = 0;
  for (let c = 0; c < n; ++c) {
    const first = from + Math.floor((c * span) / n);
    const last = from + Math.floor(((c + 1) * span) / n) - 1;
    let most = -Infinity;
    let least = Infinity;
    let reached = 0;
    for (; r < rows.length && rows[r].target <= last; ++r) {
      const ways = rows[r].ways;
      if (ways > most) most = ways;
      if (ways < least) least = ways;
      ++reached;
    }
    out.xs.push(first + (last - first) / 2);
    out.firsts.push(first);
    out.lasts.push(last);
    out.most.push(reached > 0 ? most : null);
    out.least.push(reached > 0 ? least : null);
    out.marks.push(reached < last - first + 1 ? bottom : null);
  }
  return out;
}

// The column of a target (the columns' firsts ascending); -1 outside them.
export function columnOf(columns: ChartColumns, target: number): number {
  const { firsts, lasts } = columns;
  let lo = 0;
  let hi = firsts.length - 1;
  while (lo <= hi) {
    const mid = (lo + hi) >> 1;
    if (target < firsts[mid]) hi = mid - 1;
    else if (target > lasts[mid]) lo = mid + 1;
    else return mid;
  }
  return -1;
}

// The grid lines and labels of a log scale: the powers of ten only (the
// steps between them, drawn too, would run together into bands).
export function decadesOnly(splits: number[]): (number | null)[] {
  return splits.map((v) => (v > 0 && Math.abs(Math.log10(v) - Math.round(Math.log10(v))) < 1e-9 ? v : null));
}
