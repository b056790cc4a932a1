import { test } from "node:test";
import assert from "node:assert/strict";
import { RunLines } from "../../src/run-lines";
import { afterLines, countLines, decodeLines, encodeLines, LineBytesBuilder } from "../../src/line-bytes";

const bytes = (text: string) => new TextEncoder().encode(text);

// Batches as the page adds them: the lines, and the engine's tsv of them with
// the fewest brackets ("minimal\tvalue\tkind", with or without a last "\n").
function addBatches(run: RunLines, shift = 0): string[] {
  run.add(
    encodeLines(["(1+2)*3", "((1*2)+3)*4", "1/(2-2)"]),
    bytes("(1+2)*3\t9\texact\n(1*2+3)*4\t20\texact\n1/(2-2)\t\tapprox\n"),
  );
  run.add(new Uint8Array(0), new Uint8Array(0));
  const many = Array.from({ length: 1500 }, (_, i) => `(${i + shift}+1)`);
  run.add(
    encodeLines(many),
    bytes(many.map((_, i) => `${i + shift}+1\t${i + shift + 1}/3\t${i % 2 ? "exact" : "approx"}`).join("\n")),
  );
  run.add(bytes("-(1)"), bytes("\t\t")); // no last "\n"; facts with empty fields
  return many;
}

// Each case: [index, line, fewest brackets, value, approx].
type Case = [number, string, string, string, boolean];

function check(run: RunLines, cases: Case[], many: string[], shift: number): void {
  assert.equal(run.length, 3 + 1500 + 1);
  assert.equal(run.exactCount, 2 + 750);
  for (const [index, line, minimal, value, approx] of cases) {
    assert.equal(run.line(index), line, `line ${index}`);
    assert.equal(run.line(index, true), minimal, `minimal ${index}`);
    assert.equal(run.value(index), value, `value ${index}`);
    assert.equal(run.approx(index), approx, `approx ${index}`);
  }
  assert.equal(run.line(1504), "");
  assert.equal(run.line(-1), "");
  assert.equal(run.value(1504), "");
  assert.deepEqual(run.matching("(1*2", false), [1]);
  assert.deepEqual(run.matching("(1*2", true), [1]);
  const nines = many.flatMap((_, i) => (`${i + shift}+1`.includes("9+1") ? [3 + i] : []));
  assert.deepEqual(run.matching("9+1", true), nines);
  assert.deepEqual(run.matching("9+1)", false), nines);
  assert.deepEqual(run.matching("", false).length, run.length);
}

test("a run's lines kept packed give back each line, its fewest brackets, value and exactness", () => {
  const run = new RunLines();
  assert.equal(run.length, 0);
  assert.equal(run.line(0), "");
  assert.equal(run.approx(0), false);
  const many = addBatches(run);
  check(
    run,
    [
      [0, "(1+2)*3", "(1+2)*3", "9", false],
      [1, "((1*2)+3)*4", "(1*2+3)*4", "20", false],
      [2, "1/(2-2)", "1/(2-2)", "", true],
      [3, "(0+1)", "0+1", "1/3", true],
      [4, "(1+1)", "1+1", "2/3", false],
      [1502, "(1499+1)", "1499+1", "1500/3", false],
      [1503, "-(1)", "-(1)", "", true],
    ],
    many,
    0,
  );
});

// The page keeps one RunLines and clears it for each run: a cleared one
// (after a run longer or shorter than the next) gives what a new one gives.
test("lines kept after a clear are those of the new run only", () => {
  const reused = new RunLines();
  const long = Array.from({ length: 40000 }, (_, i) => `(${i}*7)-(${i}/2)`);
  reused.add(encodeLines(long), bytes(long.map((l) => `${l}\t1\texact\n`).join("")));
  assert.equal(reused.length, 40000);
  for (const shift of [10, 20000, 5]) {
    reused.clear();
    assert.equal(reused.length, 0);
    assert.equal(reused.exactCount, 0);
    assert.equal(reused.line(0), "");
    const fresh = new RunLines();
    const many = addBatches(reused, shift);
    addBatches(fresh, shift);
    const cases: Case[] = [0, 1, 2, 3, 4, 700, 1502, 1503].map((i) => [
      i,
      fresh.line(i),
      fresh.line(i, true),
      fresh.value(i),
      fresh.approx(i),
    ]);
    assert.equal(cases[3][1], `(${shift}+1)`);
    check(reused, cases, many, shift);
  }
});

test("lines as bytes: built, counted, cut after a number of lines and read back", () => {
  const lines = ["1+2", "", "(3-4)*5", "\u00e9\u4e00"];
  const builder = new LineBytesBuilder();
  for (const line of lines) builder.add(line);
  assert.equal(builder.count, 4);
  const text = builder.take();
  assert.equal(builder.count, 0);
  assert.deepEqual(decodeLines(text), lines);
  assert.deepEqual(text, encodeLines(lines));
  assert.equal(countLines(text), 4);
  assert.equal(countLines(bytes("a\nb")), 2);
  assert.equal(countLines(new Uint8Array(0)), 0);
  for (const [from, count, after] of [
    [0, 0, 0],
    [0, 1, 4],
    [0, 2, 5],
    [4, 2, 13],
    [0, 9, text.length],
  ])
    assert.equal(afterLines(text, from, count), after, `${from} ${count}`);
  // A builder grows past its first room.
  const long = Array.from({ length: 3000 }, (_, i) => `${i}`.repeat(5));
  assert.deepEqual(decodeLines(encodeLines(long)), long);
});
