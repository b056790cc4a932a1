// A table's rows on their way from a worker to the page: three blocks of
// bytes, handed over rather than copied, so that receiving them costs the
// page's thread next to nothing whatever their size; turned back into rows a
// slice at a time, so that no task on the page's thread grows with the
// table (the whole 32-bit range of nine digits has nearly 200,000 rows).
import type { TargetRow } from "./engine";

export interface PackedRows {
  targets: Int32Array;
  ways: Float64Array;
  lines: Uint8Array; // the first lines in UTF-8, one after the other, each ended by "\n"
}

const newline = 10;

export function packRows(rows: readonly TargetRow[]): PackedRows {
  return {
    targets: Int32Array.from(rows, (row) => row.target),
    ways: Float64Array.from(rows, (row) => row.ways),
    lines: new TextEncoder().encode(rows.map((row) => row.line + "\n").join("")),
  };
}

// What a worker hands over with the rows.
export function transferOf(packed: PackedRows): ArrayBuffer[] {
  return [packed.targets.buffer, packed.ways.buffer, packed.lines.buffer] as ArrayBuffer[];
}

// Rows per slice: a few milliseconds of work.
export const sliceRows = 2000;

// The rows again; between slices it waits for `pause` (which may throw to
// give up, when the table is no longer wanted).
export async function unpackRows(packed: PackedRows, pause: () => Promise<void>): Promise<TargetRow[]> {
  const rows: TargetRow[] = [];
  const { targets, ways, lines } = packed;
  const decoder = new TextDecoder();
  let at = 0; // the first byte of the slice's lines
  for (let first = 0; first < targets.length; first += sliceRows) {
    if (first > 0) await pause();
    const last = Math.min(targets.length, first + sliceRows);
    let end = at;
    for (let i = first; i < last; ++i) end = lines.indexOf(newline, end) + 1;
    const text = decoder.decode(lines.subarray(at, end - 1)).split("\n");
    for (let i = first; i < last; ++i)
      rows.push({ target: targets[i], ways: ways[i], line: text[i - first] });
    at = end;
  }
  return rows;
}

// The next task of the page's thread, after what is waiting (a click on Stop included).
export function nextTask(): Promise<void> {
  return new Promise((done) => setTimeout(done, 0));
}
