// A table's rows on their way from a worker to the page: three blocks that
// cost the page's thread next to nothing to receive, turned back into rows
// a slice at a time, so that no task on the page's thread grows with the
// table (the whole 32-bit range of nine digits has nearly 200,000 rows).
import type { TargetRow } from "./engine";

export interface PackedRows {
  targets: Int32Array;
  ways: Float64Array;
  lines: string; // the first lines, one after the other, each ended by "\n"
}

export function packRows(rows: readonly TargetRow[]): PackedRows {
  return {
    targets: Int32Array.from(rows, (row) => row.target),
    ways: Float64Array.from(rows, (row) => row.ways),
    lines: rows.map((row) => row.line + "\n").join(""),
  };
}

// Rows per slice: a few milliseconds of work.
export const sliceRows = 2000;

// The rows again; between slices it waits for `pause` (which may throw to
// give up, when the table is no longer wanted).
export async function unpackRows(packed: PackedRows, pause: () => Promise<void>): Promise<TargetRow[]> {
  const rows: TargetRow[] = [];
  const count = packed.targets.length;
  let at = 0;
  for (let i = 0; i < count; ++i) {
    if (i > 0 && i % sliceRows === 0) await pause();
    const end = packed.lines.indexOf("\n", at);
    rows.push({ target: packed.targets[i], ways: packed.ways[i], line: packed.lines.slice(at, end) });
    at = end + 1;
  }
  return rows;
}

// The next task of the page's thread, after what is waiting (a click on Stop included).
export function nextTask(): Promise<void> {
  return new Promise((done) => setTimeout(done, 0));
}
