// What the Targets view shows of a table's rows, worked out apart from the
// page: the CSV, the unreached targets and the chart's scale.
import type { TargetRow } from "./engine";

const counts = new Intl.NumberFormat("en-US");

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

export const csvHeader = ["Target", "Ways", "First line"];

function csvField(text: string): string {
  return /[",\r\n]/.test(text) ? `"${text.replace(/"/g, '""')}"` : text;
}

// The rows as CSV, in the order given, with a header line.
export function rowsCsv(rows: readonly TargetRow[]): string {
  const out = [csvHeader.map(csvField).join(",")];
  for (const row of rows) out.push(`${row.target},${row.ways},${csvField(row.line)}`);
  return out.join("\r\n") + "\r\n";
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

// The targets of from..to that no row reaches, ascending, at most limit of
// them; and how many there are in all.
export function unreached(
  rows: readonly TargetRow[],
  from: number,
  to: number,
  limit: number,
): { targets: number[]; total: number } {
  const total = to - from + 1 - rows.length;
  const targets: number[] = [];
  let next = from;
  for (let i = 0; i <= rows.length && targets.length < limit; ++i) {
    const end = i < rows.length ? rows[i].target : to + 1;
    for (let t = next; t < end && targets.length < limit; ++t) targets.push(t);
    next = end + 1;
  }
  return { targets, total };
}

// The log scale pays when the ways span more than two decades.
export function wantsLogScale(rows: readonly TargetRow[]): boolean {
  if (rows.length === 0) return false;
  let least = Infinity;
  let most = 0;
  for (const row of rows) {
    if (row.ways < least) least = row.ways;
    if (row.ways > most) most = row.ways;
  }
  return most > 100 * least;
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
