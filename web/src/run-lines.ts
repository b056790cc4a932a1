// A run's lines kept packed: their text as the workers sent it (UTF-8, each
// line ended by "\n") and the engine's facts of them (fewest brackets, exact
// value, "exact" or not, as "minimal\tvalue\tkind\n" a line), each in one
// block of bytes with the end of every line, and a byte a line for
// exactness. A line's texts are cut out only when asked for (the rows on
// show, a filter, a save). The blocks are kept from run to run (cleared, not
// dropped), so that run after run leaves nothing of its lines to the page's
// collector: neither a string a line nor new blocks a run.

import { countLines } from "./line-bytes";

const tab = 9;
const newline = 10;
const exactWord = new TextEncoder().encode("exact");
const decoder = new TextDecoder();

type Block = Uint8Array | Int32Array;

// room grown to hold at least `size` items, keeping its first `used`.
function grown<T extends Block>(room: T, used: number, size: number): T {
  if (size <= room.length) return room;
  const bigger = new (room.constructor as new (n: number) => T)(Math.max(2 * room.length, size));
  bigger.set(room.subarray(0, used) as never);
  return bigger;
}

// room for the next run: as it is, or smaller when the run that ended used
// under a quarter of it (one very long run does not hold its room for good).
function kept<T extends Block>(room: T, used: number, least: number): T {
  const size = Math.max(used, least);
  return room.length >= 4 * size ? new (room.constructor as new (n: number) => T)(size) : room;
}

function sameBytes(bytes: Uint8Array, from: number, end: number, word: Uint8Array): boolean {
  if (end - from !== word.length) return false;
  for (let k = 0; k < word.length; ++k) if (bytes[from + k] !== word[k]) return false;
  return true;
}

export class RunLines {
  private text = new Uint8Array(1 << 16);
  private textSize = 0;
  private ends = new Int32Array(1024); // by line: the end of its text, after its "\n"
  private facts = new Uint8Array(1 << 16);
  private factsSize = 0;
  private factEnds = new Int32Array(1024); // by line: the end of its facts, after their "\n"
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

  // No lines, for the next run; the room stays.
  clear(): void {
    this.text = kept(this.text, this.textSize, 1 << 16);
    this.facts = kept(this.facts, this.factsSize, 1 << 16);
    this.ends = kept(this.ends, this.size, 1024);
    this.factEnds = kept(this.factEnds, this.size, 1024);
    this.exactness = kept(this.exactness, this.size, 1024);
    this.textSize = this.factsSize = this.size = this.exacts = 0;
  }

  // Lines found (text: each ended by "\n"), with what the engine wrote of
  // them as tsv with the fewest brackets ("minimal\tvalue\tkind" a line, in
  // their order, the last "\n" there or not). Both are copied.
  add(text: Uint8Array, facts: Uint8Array): void {
    const count = countLines(text);
    if (count === 0) return;
    const lines = this.size + count;
    this.ends = grown(this.ends, this.size, lines);
    this.factEnds = grown(this.factEnds, this.size, lines);
    this.exactness = grown(this.exactness, this.size, lines);
    // The text and the facts, each line ended by "\n" (one added where the
    // last has none).
    this.text = grown(this.text, this.textSize, this.textSize + text.length + 1);
    this.facts = grown(this.facts, this.factsSize, this.factsSize + facts.length + count);
    this.text.set(text, this.textSize);
    this.facts.set(facts, this.factsSize);
    let at = this.textSize;
    let factAt = this.factsSize;
    const textEnd = this.textSize + text.length;
    const factsEnd = this.factsSize + facts.length;
    for (let line = this.size; line < lines; ++line) {
      const end = this.text.indexOf(newline, at);
      at = end >= 0 && end < textEnd ? end + 1 : textEnd;
      if (at === textEnd && (at === 0 || this.text[at - 1] !== newline)) this.text[at++] = newline;
      this.ends[line] = at;
      const factStart = factAt;
      const factEnd = factAt < factsEnd ? this.facts.indexOf(newline, factAt) : -1;
      if (factEnd >= 0 && factEnd < factsEnd) {
        factAt = factEnd + 1;
      } else {
        // The last facts without their "\n", or none at all.
        factAt = Math.max(factAt, factsEnd);
        this.facts[factAt++] = newline;
      }
      this.factEnds[line] = factAt;
      const kind = this.field(factStart, factAt - 1, 2);
      const exact = sameBytes(this.facts, kind[0], kind[1], exactWord);
      this.exactness[line] = exact ? 1 : 0;
      if (exact) ++this.exacts;
    }
    this.textSize = at;
    this.factsSize = factAt;
    this.size = lines;
  }

  // The line as found (fully bracketed), or with the fewest brackets.
  line(index: number, minimal = false): string {
    if (index < 0 || index >= this.size) return "";
    if (minimal) return this.fact(index, 0) || this.line(index);
    const from = index === 0 ? 0 : this.ends[index - 1];
    return decoder.decode(this.text.subarray(from, this.ends[index] - 1));
  }

  // The exact value of the line, "" where it has none (it divides by 0).
  value(index: number): string {
    return index >= 0 && index < this.size ? this.fact(index, 1) : "";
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

  // Field (0, 1 or 2) of line index's facts.
  private fact(index: number, field: number): string {
    const from = index === 0 ? 0 : this.factEnds[index - 1];
    const [start, end] = this.field(from, this.factEnds[index] - 1, field);
    return decoder.decode(this.facts.subarray(start, end));
  }

  // Where field `field` of the facts from..end (tab-separated) lies; empty
  // where they have fewer fields.
  // Looked for between from and end only: indexOf would run on past end,
  // through the rest of the block, for the last line of a batch.
  private field(from: number, end: number, field: number): [number, number] {
    const facts = this.facts;
    let start = from;
    let f = 0;
    for (let k = from; k < end; ++k) {
      if (facts[k] !== tab) continue;
      if (f === field) return [start, k];
      ++f;
      start = k + 1;
    }
    return f === field ? [start, end] : [end, end];
  }
}
