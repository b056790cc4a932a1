import { test } from "node:test";
import assert from "node:assert/strict";
import { packRows, sliceRows, unpackRows } from "../../src/packed-rows";
import type { TargetRow } from "../../src/engine";

test("rows packed by a worker come back whole, a slice at a time, and a pause can give up", async () => {
  const rows: TargetRow[] = Array.from({ length: 2 * sliceRows + 7 }, (_, i) => ({
    target: i - sliceRows,
    ways: i % 13 === 0 ? 2 ** 40 : i,
    line: i % 2 ? `((1+${i})*2)` : i % 3 ? "" : `−${i} ÷ 2`,
  }));
  let pauses = 0;
  const back = await unpackRows(packRows(rows), async () => void ++pauses);
  assert.deepEqual(back, rows);
  assert.equal(pauses, 2);
  assert.deepEqual(await unpackRows(packRows([]), async () => assert.fail()), []);
  await assert.rejects(
    unpackRows(packRows(rows), () => Promise.reject(new Error("stopped"))),
    /stopped/,
  );
});
