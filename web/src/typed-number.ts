// How the page takes a number typed into a target or a count: as the window
// reads it (leading blanks, "$1F", "0x1F", "+7", and a number followed by
// other characters reads as that number), except where the window would
// quietly run something nobody typed: a text with no number in it (empty,
// letters, full-width digits), which it reads as 0, and a number out of the
// 32-bit range, which it cuts. Those are refused, with the reason a link
// gets for them.
import type { Engine } from "./engine";

export type TypedNumber =
  | { value: number; exact: boolean } // exact: the text is the number as it reads
  | { refused: true };

export function readTyped(engine: Pick<Engine, "textToInt">, text: string): TypedNumber {
  const read = engine.textToInt(text);
  if (read.valid) return { value: read.value, exact: String(read.value) === text };
  if (read.end === "no-number" || read.end === "too-large") return { refused: true };
  return { value: read.value, exact: false };
}
