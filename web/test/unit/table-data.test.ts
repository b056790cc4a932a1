import { test } from "node:test";
import assert from "node:assert/strict";
import { linesStatus, rowIndex, sortInSlices, sortedRows } from "../../src/table-data";
import type { TargetRow } from "../../src/engine";
import { TableRows } from "../../src/packed-rows";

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
    assert.equal(
      rowIndex(
        Int32Array.from(rows, (r) => r.target),
        target,
      ),
      index,
      String(target),
    );
  }
});

test("the table sorts by any column, ties by target", () => {
  const targets = (key: "target" | "ways" | "line", down: boolean) =>
    Array.from(sortedRows(TableRows.of(rows), key, down), (i) => rows[i].target);
  assert.deepEqual(targets("target", true), [5, 1, 0, -2]);
  assert.deepEqual(targets("ways", false), [-2, 1, 0, 5]);
  assert.deepEqual(targets("ways", true), [5, 0, 1, -2]);
  assert.deepEqual(targets("line", false), [0, -2, 1, 5]);
});

test("a large table sorts in slices to the same order, and a pause can give up", async () => {
  let seed = 7;
  const random = () => (seed = (seed * 1103515245 + 12345) % 2147483648) / 2147483648;
  const many = TableRows.of(
    Array.from({ length: 5000 }, (_, i) => ({
      target: i * 3 - 7000,
      ways: Math.floor(random() * 40),
      line: `(${Math.floor(random() * 90)}+${i % 7})`,
    })),
  );
  let clock = 0;
  for (const key of ["target", "ways", "line"] as const) {
    for (const down of [false, true]) {
      let pauses = 0;
      const sorted = await sortInSlices(
        many,
        key,
        down,
        async () => void ++pauses,
        10,
        () => (clock += 20),
      );
      assert.deepEqual(sorted, sortedRows(many, key, down), `${key} ${down}`);
      assert.ok(pauses > 1, "the clock says each slice is over: it pauses");
    }
  }
  assert.deepEqual(
    await sortInSlices(TableRows.of([]), "ways", false, () => assert.fail()),
    new Uint32Array(0),
  );
  assert.deepEqual(
    Array.from(
      await sortInSlices(TableRows.of(rows), "line", false, () => assert.fail()),
      (i) => rows[i].target,
    ),
    [0, -2, 1, 5],
  );
  await assert.rejects(
    sortInSlices(
      many,
      "ways",
      false,
      () => Promise.reject(new Error("stopped")),
      10,
      () => (clock += 20),
    ),
    /stopped/,
  );
});
