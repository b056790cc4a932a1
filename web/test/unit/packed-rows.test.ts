import { test } from "node:test";
import assert from "node:assert/strict";
import { TableRows, packRows } from "../../src/packed-rows";
import type { TargetRow } from "../../src/engine";

test("rows packed by a worker read back whole, row by row and by places", () => {
  const rows: TargetRow[] = Array.from({ length: 4007 }, (_, i) => ({
    target: i - 2000,
    ways: i % 13 === 0 ? 2 ** 40 : i,
    line: i % 2 ? `((1+${i})*2)` : i % 3 ? "" : `−${i} ÷ 2`,
  }));
  for (const table of [rows, [], rows.slice(0, 1)]) {
    const back = new TableRows(packRows(table));
    assert.equal(back.length, table.length);
    assert.deepEqual(
      Array.from({ length: back.length }, (_, i) => back.row(i)),
      table,
    );
  }
  const table = TableRows.of(rows);
  assert.deepEqual(table.rows([5, 0, 4006]), [rows[5], rows[0], rows[4006]]);
  assert.deepEqual(table.rows(new Uint32Array(0)), []);
});

test("lines compare by their bytes as their strings do", () => {
  const lines = ["", "a", "ab", "b", "(1+2)", "(1+2)*3", "(1-2)", "−1", "÷", "1÷2", "1/2", "z", "é", "ー"];
  const table = TableRows.of(lines.map((line, i) => ({ target: i, ways: 1, line })));
  for (let i = 0; i < lines.length; ++i) {
    for (let j = 0; j < lines.length; ++j) {
      const strings = lines[i] < lines[j] ? -1 : lines[i] > lines[j] ? 1 : 0;
      assert.equal(Math.sign(table.compareLines(i, j)), strings, `${lines[i]} ${lines[j]}`);
    }
  }
});
