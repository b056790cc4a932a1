import { test } from "node:test";
import assert from "node:assert/strict";
import { textInSlices } from "../../src/sliced-text";

// A CSV writer like the engine's: a heading, then a line per row.
const csv = (rows: number[]) => "Target,Ways\r\n" + rows.map((r) => `${r},1\r\n`).join("");
const heading = csv([]);

test("a save made a slice at a time is the whole text, its heading once, with a pause once a budget is spent", async () => {
  // Rows, rows per part, ms a part takes (by the clock given), pauses: a
  // part over the 6 ms budget pauses after each; parts of 2 ms, after every third.
  const cases: [number, number, number][] = [
    [0, 10, 0],
    [1, 10, 0],
    [5, 10, 0],
    [6, 10, 1],
    [17, 10, 3],
    [15, 2, 0],
    [17, 2, 1],
    [30, 2, 1],
    [31, 2, 2],
  ];
  for (const [count, ms, pausesWanted] of cases) {
    const rows = Array.from({ length: count }, (_, i) => i);
    let pauses = 0;
    let clock = 0;
    const parts = await textInSlices(
      rows,
      (slice, first) => {
        clock += ms;
        return first ? csv(slice) : csv(slice).slice(heading.length);
      },
      async () => void ++pauses,
      5,
      6,
      () => clock,
    );
    assert.equal(parts.join(""), csv(rows), `${count} rows`);
    assert.equal(parts.length, Math.max(1, Math.ceil(count / 5)), `${count} rows`);
    assert.equal(pauses, pausesWanted, `${count} rows, ${ms} ms a part`);
  }
});

test("a save is given up when its pause says so", async () => {
  const rows = Array.from({ length: 12 }, (_, i) => i);
  let sliced = 0;
  let clock = 0;
  await assert.rejects(
    textInSlices(
      rows,
      (slice) => {
        ++sliced;
        return csv(slice);
      },
      () => Promise.reject(new Error("stale")),
      5,
      6,
      () => (clock += 10),
    ),
  );
  assert.equal(sliced, 1);
});
