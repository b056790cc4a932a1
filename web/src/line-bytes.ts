// A run's lines travel and are kept as UTF-8 bytes, each line ended by "\n":
// a batch of lines is then one block of memory outside the JavaScript heap
// (moved, not copied, from a worker to the page), not a string per line.
// Strings a run keeps on the page's heap are what makes its collector grow
// the room it keeps for new objects, run after run.

const newline = 10;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

// Lines added one at a time into one block, taken out as a block of their
// exact size.
export class LineBytesBuilder {
  private bytes = new Uint8Array(4096);
  private size = 0;
  private lines = 0;

  get count(): number {
    return this.lines;
  }

  add(line: string): void {
    // At most three bytes of UTF-8 per UTF-16 unit, and the "\n".
    const most = 3 * line.length + 1;
    if (this.size + most > this.bytes.length) {
      const grown = new Uint8Array(Math.max(2 * this.bytes.length, this.size + most));
      grown.set(this.bytes.subarray(0, this.size));
      this.bytes = grown;
    }
    // Lines are ASCII but for odd input: written here by hand, so that a
    // line costs no call into the browser (and no objects for its collector).
    const bytes = this.bytes;
    let at = this.size;
    for (let k = 0; k < line.length; ++k) {
      const code = line.charCodeAt(k);
      if (code >= 0x80) {
        at = this.size + encoder.encodeInto(line, bytes.subarray(this.size)).written;
        break;
      }
      bytes[at++] = code;
    }
    bytes[at++] = newline;
    this.size = at;
    ++this.lines;
  }

  // The lines added since the last take, and starts again.
  take(): Uint8Array {
    const taken = this.bytes.slice(0, this.size);
    this.size = 0;
    this.lines = 0;
    return taken;
  }
}

export function encodeLines(lines: readonly string[]): Uint8Array {
  const builder = new LineBytesBuilder();
  for (const line of lines) builder.add(line);
  return builder.take();
}

// The lines of text (each ended by "\n"; a last one without it counts too).
export function decodeLines(text: Uint8Array): string[] {
  const lines = decoder.decode(text).split("\n");
  if (lines.at(-1) === "") lines.pop();
  return lines;
}

// The offset just after the first `count` lines of text from `from` on (the
// text's end if it has fewer).
export function afterLines(text: Uint8Array, from: number, count: number): number {
  let at = from;
  for (let k = 0; k < count && at < text.length; ++k) {
    const end = text.indexOf(newline, at);
    at = end < 0 ? text.length : end + 1;
  }
  return at;
}

// How many lines text holds.
export function countLines(text: Uint8Array): number {
  let count = 0;
  for (let at = 0; at < text.length; ++count) {
    const end = text.indexOf(newline, at);
    at = end < 0 ? text.length : end + 1;
  }
  return count;
}
