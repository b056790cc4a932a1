import { test } from "node:test";
import assert from "node:assert/strict";
import {
  chartColumns as columnsOf,
  columnOf,
  decadesOnly,
  linearTicks,
  logRange,
  logTicks,
} from "../../src/chart-columns";
import type { TargetRow } from "../../src/engine";

// The columns of rows given as objects.
const chartColumns = (rows: TargetRow[], from: number, to: number, columns: number, bottom: number) =>
  columnsOf(
    rows.map((r) => r.target),
    rows.map((r) => r.ways),
    from,
    to,
    columns,
    bottom,
  );

const rows: TargetRow[] = [
  { target: -2, ways: 15, line: "a" },
  { target: 0, ways: 25, line: "b" },
  { target: 1, ways: 15, line: "c" },
  { target: 5, ways: 2000, line: "d" },
];

test("a range narrower than the chart has a column per target, marking each unreached one", () => {
  const c = chartColumns(rows, -4, 8, 800, 0);
  assert.equal(c.single, true);
  assert.deepEqual(c.xs, [-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(c.most, [null, null, 15, null, 25, 15, null, null, null, 2000, null, null, null]);
  assert.deepEqual(c.least, c.most);
  assert.deepEqual(c.marks, [0, 0, null, 0, null, null, 0, 0, 0, null, 0, 0, 0]);
});

test("a wide range has one column per pixel with the least and most ways of its targets", () => {
  const c = chartColumns(rows, -4, 8, 3, 1);
  assert.equal(c.single, false);
  assert.deepEqual(c.firsts, [-4, 0, 4]);
  assert.deepEqual(c.lasts, [-1, 3, 8]);
  assert.deepEqual(c.most, [15, 25, 2000]);
  assert.deepEqual(c.least, [15, 15, 2000]);
  assert.deepEqual(c.marks, [1, 1, 1]);
  assert.equal(columnOf(c, 2), 1);
  assert.equal(columnOf(c, 9), -1);

  // The whole 32-bit range: as many columns as asked, covering every target once.
  const wide: TargetRow[] = [
    { target: -2147483648, ways: 1, line: "" },
    { target: 0, ways: 7, line: "" },
    { target: 2147483647, ways: 3, line: "" },
  ];
  const all = chartColumns(wide, -2147483648, 2147483647, 1000, 0);
  assert.equal(all.xs.length, 1000);
  assert.equal(all.firsts[0], -2147483648);
  assert.equal(all.lasts[999], 2147483647);
  for (let i = 1; i < 1000; ++i) assert.equal(all.firsts[i], all.lasts[i - 1] + 1);
  assert.equal(all.most.filter((m) => m !== null).length, 3);
  assert.ok(
    all.marks.every((m) => m === 0),
    "every column has unreached targets",
  );
  assert.equal(all.most[columnOf(all, 0)], 7);
});

test("a log scale's grid keeps the powers of ten only", () => {
  assert.deepEqual(decadesOnly([1, 2, 5, 10, 20, 90, 100, 1000, 3000, 1e6]), [
    1,
    null,
    null,
    10,
    null,
    null,
    100,
    1000,
    null,
    1e6,
  ]);
  assert.deepEqual(decadesOnly([0, 0.1, 0.5]), [null, 0.1, null]);
});

test("the axes' ticks: whole steps of 1, 2 or 5 far enough apart, decades on a log scale", () => {
  assert.deepEqual(linearTicks(0, 1000, 800, 50), [0, 100, 200, 300, 400, 500, 600, 700, 800, 900, 1000]);
  assert.deepEqual(linearTicks(0, 26.25, 260, 30), [0, 5, 10, 15, 20, 25]);
  assert.deepEqual(linearTicks(-4, 8, 800, 50), [-4, -3, -2, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8]);
  assert.deepEqual(linearTicks(-2147483648, 2147483647, 800, 100), [-2e9, -1e9, 0, 1e9, 2e9]);
  assert.deepEqual(linearTicks(5, 5, 800, 50), [5]);
  assert.deepEqual(logRange(600, 167372), [100, 1e6]);
  assert.deepEqual(logRange(1, 1), [1, 10]);
  assert.deepEqual(logTicks(100, 1e6, 260, 30), [100, 1000, 10000, 100000, 1e6]);
  assert.deepEqual(logTicks(1, 1e6, 60, 30), [1, 1000, 1e6]);
});
