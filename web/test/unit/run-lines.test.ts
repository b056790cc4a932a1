import { test } from "node:test";
import assert from "node:assert/strict";
import { RunLines } from "../../src/run-lines";

// Batches as the page adds them: the lines, and the engine's tsv of them with
// the fewest brackets ("minimal\tvalue\tkind", with or without a last "\n").
test("a run's lines kept packed give back each line, its fewest brackets, value and exactness", () => {
  const run = new RunLines();
  assert.equal(run.length, 0);
  assert.equal(run.line(0), "");
  assert.equal(run.approx(0), false);
  run.add(
    ["(1+2)*3", "((1*2)+3)*4", "1/(2-2)"],
    "(1+2)*3\t9\texact\n(1*2+3)*4\t20\texact\n1/(2-2)\t\tapprox\n",
  );
  run.add([], "");
  const many = Array.from({ length: 1500 }, (_, i) => `(${i}+1)`);
  run.add(many, many.map((line, i) => `${i}+1\t${i + 1}/3\t${i % 2 ? "exact" : "approx"}`).join("\n"));
  run.add(["-(1)"], "\t\t"); // facts with empty fields: the line itself, no value, not exact
  assert.equal(run.length, 3 + 1500 + 1);
  assert.equal(run.exactCount, 2 + 750);
  const cases: [number, string, string, string, boolean][] = [
    [0, "(1+2)*3", "(1+2)*3", "9", false],
    [1, "((1*2)+3)*4", "(1*2+3)*4", "20", false],
    [2, "1/(2-2)", "1/(2-2)", "", true],
    [3, "(0+1)", "0+1", "1/3", true],
    [4, "(1+1)", "1+1", "2/3", false],
    [1502, "(1499+1)", "1499+1", "1500/3", false],
    [1503, "-(1)", "-(1)", "", true],
  ];
  for (const [index, line, minimal, value, approx] of cases) {
    assert.equal(run.line(index), line, `line ${index}`);
    assert.equal(run.line(index, true), minimal, `minimal ${index}`);
    assert.equal(run.value(index), value, `value ${index}`);
    assert.equal(run.approx(index), approx, `approx ${index}`);
  }
  assert.equal(run.line(1504), "");
  assert.equal(run.line(-1), "");
  assert.deepEqual(run.matching("(1*2", false), [1]);
  assert.deepEqual(run.matching("(1*2", true), [1]);
  const nines = many.flatMap((_, i) => (`${i}+1`.includes("9+1") ? [3 + i] : []));
  assert.deepEqual(run.matching("9+1", true), nines);
  assert.deepEqual(run.matching("9+1)", false), nines);
  assert.deepEqual(run.matching("", false).length, run.length);
});
