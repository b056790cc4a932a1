// A run's lines kept packed: for each batch of lines added, the lines as one
// text and the engine's facts of them (fewest brackets, exact value, exact or
// not) as the one text it wrote, each with the offsets of its lines; whether
// a line is exact in one byte. A line's texts are cut out only when asked
// for (the rows on show, a filter, a save), so that a run leaves a few
// objects per batch for the collector rather than several per line (a page
// that runs again and again otherwise holds tens of MB of old runs' lines
// until its collector happens to run).

// One batch: `text` holds its lines, each ended by "\n", line k from
// starts[k]; `facts` holds "minimal\tvalue\tkind\n" for each, line k from
// factStarts[k].
interface Batch {
  first: number; // the index in the run of its first line
  text: string;
  starts: Int32Array; // one more than its lines: the end
  facts: string;
  factStarts: Int32Array;
}

function lineStarts(text: string, count: number): Int32Array {
  const starts = new Int32Array(count + 1);
  let at = 0;
  for (let k = 0; k < count; ++k) {
    starts[k] = at;
    const end = text.indexOf("\n", at);
    at = end < 0 ? text.length + 1 : end + 1;
  }
  starts[count] = Math.min(at, text.length + 1);
  return starts;
}

export class RunLines {
  private batches: Batch[] = [];
  private exactness = new Uint8Array(1024); // 1: the line hits exactly
  private size = 0;
  private exacts = 0;

  get length(): number {
    return this.size;
  }

  // The lines that hit exactly.
  get exactCount(): number {
    return this.exacts;
  }

  // Lines found, with what the engine wrote of them as tsv with the fewest
  // brackets ("minimal\tvalue\tkind" a line, in their order).
  add(lines: readonly string[], facts: string): void {
    if (lines.length === 0) return;
    const text = lines.join("\n") + "\n";
    const batch: Batch = {
      first: this.size,
      text,
      starts: lineStarts(text, lines.length),
      facts,
      factStarts: lineStarts(facts, lines.length),
    };
    this.batches.push(batch);
    if (this.exactness.length < this.size + lines.length) {
      const grown = new Uint8Array(Math.max(2 * this.exactness.length, this.size + lines.length));
      grown.set(this.exactness.subarray(0, this.size));
      this.exactness = grown;
    }
    for (let k = 0; k < lines.length; ++k) {
      const exact = this.fact(batch, k, 2) === "exact";
      this.exactness[this.size + k] = exact ? 1 : 0;
      if (exact) ++this.exacts;
    }
    this.size += lines.length;
  }

  // The line as found (fully bracketed), or with the fewest brackets.
  line(index: number, minimal = false): string {
    const batch = this.batchOf(index);
    if (!batch) return "";
    const k = index - batch.first;
    if (minimal) return this.fact(batch, k, 0) || this.line(index);
    return batch.text.slice(batch.starts[k], batch.starts[k + 1] - 1);
  }

  // The exact value of the line, "" where it has none (it divides by 0).
  value(index: number): string {
    const batch = this.batchOf(index);
    return batch ? this.fact(batch, index - batch.first, 1) : "";
  }

  // Whether the line hits only within the tolerance.
  approx(index: number): boolean {
    return index >= 0 && index < this.size && this.exactness[index] === 0;
  }

  // The indexes of the lines (as shown: with the fewest brackets or not)
  // that contain needle.
  matching(needle: string, minimal: boolean): number[] {
    const found: number[] = [];
    for (let i = 0; i < this.size; ++i) if (this.line(i, minimal).includes(needle)) found.push(i);
    return found;
  }

  // Field (0, 1 or 2) of line k's facts.
  private fact(batch: Batch, k: number, field: number): string {
    const { facts, factStarts } = batch;
    let from = factStarts[k];
    const end = factStarts[k + 1] - 1;
    for (let f = 0; f < field; ++f) {
      const tab = facts.indexOf("\t", from);
      if (tab < 0 || tab >= end) return "";
      from = tab + 1;
    }
    const tab = facts.indexOf("\t", from);
    return facts.slice(from, tab >= 0 && tab < end ? tab : Math.max(from, end));
  }

  private batchOf(index: number): Batch | null {
    if (index < 0 || index >= this.size) return null;
    let low = 0;
    let high = this.batches.length - 1;
    while (low < high) {
      const middle = (low + high + 1) >> 1;
      if (this.batches[middle].first <= index) low = middle;
      else high = middle - 1;
    }
    return this.batches[low];
  }
}
