import { test } from "node:test";
import assert from "node:assert/strict";
import { chartColumns, linesStatus, rowIndex, sortedRows } from "../../src/table-data";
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

test("the chart never bridges an unreached target and marks each one", () => {
  const [xs, ways, marks] = chartColumns(rows, -4, 8, 0);
  assert.deepEqual(xs, [-4, -3, -2, -1, 0, 1, 2, 4, 5, 6, 8]);
  assert.deepEqual(ways, [null, null, 15, null, 25, 15, null, null, 2000, null, null]);
  assert.deepEqual(marks, [0, 0, null, 0, null, null, 0, 0, null, 0, 0]);
  // Two reached targets joined by a line are neighbours.
  for (let i = 1; i < xs.length; ++i) {
    if (ways[i] !== null && ways[i - 1] !== null) assert.equal(xs[i], xs[i - 1] + 1);
  }
  const [allX] = chartColumns([], -2147483648, 2147483647, 1);
  assert.deepEqual(allX, [-2147483648, 2147483647]);
});

test("the table sorts by any column, ties by target", () => {
  const targets = (key: "target" | "ways" | "line", down: boolean) =>
    sortedRows(rows, key, down).map((r) => r.target);
  assert.deepEqual(targets("target", true), [5, 1, 0, -2]);
  assert.deepEqual(targets("ways", false), [-2, 1, 0, 5]);
  assert.deepEqual(targets("ways", true), [5, 0, 1, -2]);
  assert.deepEqual(targets("line", false), [0, -2, 1, 5]);
});
