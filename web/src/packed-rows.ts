// A table's rows as a worker packs them: blocks of bytes handed over rather
// than copied, and kept as they came. The page makes no object or string
// per row (the whole 32-bit range of nine digits has nearly 200,000 rows):
// taking a table costs its thread next to nothing whatever its size, and
// leaves its garbage collector nothing to move or mark. A row's line is
// read out of the bytes only where it is shown, sorted by or saved.
import type { TargetRow } from "./engine";

export interface PackedRows {
  targets: Int32Array;
  ways: Float64Array;
  lines: Uint8Array; // the first lines in UTF-8, one after the other
  starts: Uint32Array; // row i's line is lines[starts[i] .. starts[i + 1]); one more than the rows
}

// The bytes of a text in UTF-8 (a pair of surrogates makes four).
function utf8Length(text: string): number {
  let n = text.length;
  for (let i = 0; i < text.length; ++i) {
    const c = text.charCodeAt(i);
    if (c >= 0x80) n += c < 0x800 || (c >= 0xd800 && c < 0xe000) ? 1 : 2;
  }
  return n;
}

export function packRows(rows: readonly TargetRow[]): PackedRows {
  const starts = new Uint32Array(rows.length + 1);
  let at = 0;
  rows.forEach((row, i) => {
    starts[i] = at;
    at += utf8Length(row.line);
  });
  starts[rows.length] = at;
  return {
    targets: Int32Array.from(rows, (row) => row.target),
    ways: Float64Array.from(rows, (row) => row.ways),
    lines: new TextEncoder().encode(rows.map((row) => row.line).join("")),
    starts,
  };
}

// What a worker hands over with the rows.
export function transferOf(packed: PackedRows): ArrayBuffer[] {
  return [
    packed.targets.buffer,
    packed.ways.buffer,
    packed.lines.buffer,
    packed.starts.buffer,
  ] as ArrayBuffer[];
}

// The rows of a table, in the order of their targets, read from their bytes.
export class TableRows {
  readonly length: number;
  readonly targets: Int32Array;
  readonly ways: Float64Array;
  private readonly decoder = new TextDecoder();

  constructor(readonly packed: PackedRows) {
    this.length = packed.targets.length;
    this.targets = packed.targets;
    this.ways = packed.ways;
  }

  static of(rows: readonly TargetRow[]): TableRows {
    return new TableRows(packRows(rows));
  }

  line(i: number): string {
    const { lines, starts } = this.packed;
    return this.decoder.decode(lines.subarray(starts[i], starts[i + 1]));
  }

  row(i: number): TargetRow {
    return { target: this.targets[i], ways: this.ways[i], line: this.line(i) };
  }

  // The rows at the places given, as objects (a slice of a save).
  rows(order: ArrayLike<number>): TargetRow[] {
    return Array.from(order, (i) => this.row(i));
  }

  // The order of two rows' lines, byte by byte: UTF-8's bytes compare as
  // the characters' code points do, which is the order of the lines' strings
  // for text without characters beyond U+FFFF (a line has none).
  compareLines(i: number, j: number): number {
    const { lines, starts } = this.packed;
    let a = starts[i];
    let b = starts[j];
    const aEnd = starts[i + 1];
    const bEnd = starts[j + 1];
    for (; a < aEnd && b < bEnd; ++a, ++b) {
      const d = lines[a] - lines[b];
      if (d !== 0) return d;
    }
    return aEnd - a - (bEnd - b);
  }
}

interface TaskScheduler {
  postTask(work: () => void): Promise<void>;
}

// The next task of the page's thread, after what is waiting (a click on
// Stop included): by the browser's task scheduler where there is one (a
// chain of timers is held back 4 ms a link after the first few), else a
// timer.
export function nextTask(): Promise<void> {
  const scheduler = (globalThis as { scheduler?: Partial<TaskScheduler> }).scheduler;
  if (typeof scheduler?.postTask === "function") return scheduler.postTask(() => {});
  return new Promise((done) => setTimeout(done, 0));
}
