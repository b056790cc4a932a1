import { test } from "node:test";
import assert from "node:assert/strict";
import { linesStatus, rowIndex, sortedRows } from "../../src/table-data";
import type { TargetRow } from "../../src/engine";

const rows: TargetRow[] = [
  { target: -2, ways: 15, line: "((-((1+2)+3))+4)" },
  { target: 0, ways: 25, line: "(((-12)/3)+4)" },
  { target: 1, ways: 15, line: "(12/(3*4))" },
  { target: 5, ways: 2000, line: 'a,"b"' },
];

test("the status line counts lines and seconds", () => {
  assert.equal(linesStatus(17018, 0.4123), "17,018 lines, 0.41 s");
  assert.equal(linesStatus(167372, 12), "167,372 lines, 12.00 s");
  assert.equal(linesStatus(1, 0), "1 line, 0.00 s");
  assert.equal(linesStatus(0, 0.005), "0 lines, 0.01 s");
  assert.equal(linesStatus(17018, 0.4123, 17010), "17,018 lines, 17,010 exact, 0.41 s");
});

test("the rows of reached targets", () => {
  for (const [target, index] of [
    [-2, 0],
    [5, 3],
    [1, 2],
    [2, -1],
    [-100, -1],
    [100, -1],
  ]) {
    assert.equal(rowIndex(rows, target), index, String(target));
  }
});

test("the table sorts by any column, ties by target", () => {
  const targets = (key: "target" | "ways" | "line", down: boolean) =>
    sortedRows(rows, key, down).map((r) => r.target);
  assert.deepEqual(targets("target", true), [5, 1, 0, -2]);
  assert.deepEqual(targets("ways", false), [-2, 1, 0, 5]);
  assert.deepEqual(targets("ways", true), [5, 0, 1, -2]);
  assert.deepEqual(targets("line", false), [0, -2, 1, 5]);
});
