import { test } from "node:test";
import assert from "node:assert/strict";
import { readTyped } from "../../src/typed-number";
import { textToInt } from "../fake-engine";

const engine = { textToInt };

test("typed numbers read as the window reads them, but no number and out of range are refused", () => {
  const cases: [string, number | "refused", boolean?][] = [
    ["250", 250, true],
    ["-7", -7, true],
    [" 7", 7, false],
    ["7 ", 7, false],
    ["12a", 12, false],
    ["-12a", 12, false],
    ["$1F", 31, false],
    ["0x1F", 31, false],
    ["$FFFFFFFF", -1, false],
    ["-2147483648", -2147483648, true],
    // What the window would read as 0 or cut: refused.
    ["", "refused"],
    ["abc", "refused"],
    ["   ", "refused"],
    ["-", "refused"],
    ["-$10", "refused"],
    ["0x", "refused"],
    ["１２３", "refused"],
    ["99999999999", "refused"],
    ["2147483648", "refused"],
    ["-2147483649", "refused"],
    ["99999999999abc", "refused"],
    ["$100000000", "refused"],
  ];
  for (const [text, want, exact] of cases) {
    const got = readTyped(engine, text);
    if (want === "refused") assert.deepEqual(got, { refused: true }, JSON.stringify(text));
    else assert.deepEqual(got, { value: want, exact }, JSON.stringify(text));
  }
});
