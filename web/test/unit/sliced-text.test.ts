import { test } from "node:test";
import assert from "node:assert/strict";
import { textInSlices } from "../../src/sliced-text";

// A CSV writer like the engine's: a heading, then a line per row.
const csv = (rows: number[]) => "Target,Ways\r\n" + rows.map((r) => `${r},1\r\n`).join("");
const heading = csv([]);

test("a save made a slice at a time is the whole text, its heading once, with a pause between slices", async () => {
  for (const count of [0, 1, 5, 6, 17]) {
    const rows = Array.from({ length: count }, (_, i) => i);
    let pauses = 0;
    const parts = await textInSlices(
      rows,
      (slice, first) => (first ? csv(slice) : csv(slice).slice(heading.length)),
      async () => void ++pauses,
      5,
    );
    assert.equal(parts.join(""), csv(rows), `${count} rows`);
    assert.equal(pauses, Math.max(0, Math.ceil(count / 5) - 1), `${count} rows`);
  }
});

test("a save is given up when its pause says so", async () => {
  const rows = Array.from({ length: 12 }, (_, i) => i);
  let sliced = 0;
  await assert.rejects(
    textInSlices(
      rows,
      (slice) => {
        ++sliced;
        return csv(slice);
      },
      () => Promise.reject(new Error("stale")),
      5,
    ),
  );
  assert.equal(sliced, 1);
});
