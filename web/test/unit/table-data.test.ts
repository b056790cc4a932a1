import { test } from "node:test";
import assert from "node:assert/strict";
import { linesStatus, rowIndex, rowsCsv, sortedRows, unreached, wantsLogScale } from "../../src/table-data";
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

test("CSV rows: a header, then each row, fields quoted only where needed", () => {
  assert.equal(
    rowsCsv(rows),
    'Target,Ways,First line\r\n-2,15,((-((1+2)+3))+4)\r\n0,25,(((-12)/3)+4)\r\n1,15,(12/(3*4))\r\n5,2000,"a,""b"""\r\n',
  );
  assert.equal(rowsCsv([]), "Target,Ways,First line\r\n");
});

test("unreached targets of a range, and the rows of reached ones", () => {
  assert.deepEqual(unreached(rows, -3, 6, 100), { targets: [-3, -1, 2, 3, 4, 6], total: 6 });
  assert.deepEqual(unreached(rows, -3, 6, 2), { targets: [-3, -1], total: 6 });
  assert.deepEqual(unreached([], -2147483648, 2147483647, 2), {
    targets: [-2147483648, -2147483647],
    total: 2 ** 32,
  });
  assert.deepEqual(unreached(rows.slice(0, 3), -2, 1, 10), { targets: [-1], total: 1 });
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

test("the log scale is chosen when the ways span more than two decades", () => {
  assert.equal(wantsLogScale(rows), true);
  assert.equal(wantsLogScale(rows.slice(0, 3)), false);
  assert.equal(
    wantsLogScale([
      { target: 1, ways: 1, line: "" },
      { target: 2, ways: 100, line: "" },
    ]),
    false,
  );
  assert.equal(
    wantsLogScale([
      { target: 1, ways: 1, line: "" },
      { target: 2, ways: 101, line: "" },
    ]),
    true,
  );
  assert.equal(wantsLogScale([]), false);
});

test("the table sorts by any column, ties by target", () => {
  const targets = (key: "target" | "ways" | "line", down: boolean) =>
    sortedRows(rows, key, down).map((r) => r.target);
  assert.deepEqual(targets("target", true), [5, 1, 0, -2]);
  assert.deepEqual(targets("ways", false), [-2, 1, 0, 5]);
  assert.deepEqual(targets("ways", true), [5, 0, 1, -2]);
  assert.deepEqual(targets("line", false), [0, -2, 1, 5]);
});
