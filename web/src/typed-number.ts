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

const hexDigit = /[0-9a-fA-F]/;
const decimalDigit = /[0-9]/;

// The digits the window reads in a text (after blanks and a prefix or
// sign), and whether they are hexadecimal and follow a minus.
function digitsRead(text: string): { digits: string; hex: boolean; negative: boolean } {
  let i = 0;
  while (text[i] === " ") ++i;
  let hex = false;
  let negative = false;
  if (text[i] === "$" || text[i] === "x" || text[i] === "X") {
    hex = true;
    ++i;
  } else if (text[i] === "0" && (text[i + 1] === "x" || text[i + 1] === "X")) {
    hex = true;
    i += 2;
  } else if (text[i] === "+" || text[i] === "-") {
    negative = text[i] === "-";
    ++i;
  }
  const digit = hex ? hexDigit : decimalDigit;
  let end = i;
  while (end < text.length && digit.test(text[end])) ++end;
  return { digits: text.slice(i, end), hex, negative };
}

export function readTyped(engine: Pick<Engine, "textToInt">, text: string): TypedNumber {
  const read = engine.textToInt(text);
  if (read.valid) return { value: read.value, exact: String(read.value) === text };
  const { digits, hex, negative } = digitsRead(text);
  if (digits.length === 0) return { refused: true };
  const number = BigInt((hex ? "0x" : "") + digits);
  const limit = hex ? 0xffffffffn : negative ? 2147483648n : 2147483647n;
  if (number > limit) return { refused: true };
  return { value: read.value, exact: false };
}
