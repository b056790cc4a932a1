import { test } from "node:test";
import assert from "node:assert/strict";
import { OrderedLines, SplitQueue } from "../../src/split-order";

function drain(queue: SplitQueue): number[] {
  const order: number[] = [];
  for (let share = queue.nextChunk(); share.length > 0; share = queue.nextChunk()) order.push(...share);
  return order;
}

test("the queue hands out every split once: in order for one worker, heavy ones early for more", () => {
  const weights = [1, 1, 1, 1, 40, 1, 1, 1];
  assert.deepEqual(drain(new SplitQueue(weights, 1)), [0, 1, 2, 3, 4, 5, 6, 7]);
  const two = drain(new SplitQueue(weights, 2));
  assert.deepEqual(
    [...two].sort((a, b) => a - b),
    [0, 1, 2, 3, 4, 5, 6, 7],
  );
  assert.equal(two[0], 4, "the split with most of the work goes first");
  assert.deepEqual(two.slice(1), [0, 1, 2, 3, 5, 6, 7]);
  assert.deepEqual(drain(new SplitQueue([], 2)), []);
});

test("shares hold every split once: a heavy split alone, the rest in order, smaller towards the end", () => {
  const weights = Array.from({ length: 64 }, (_, i) => (i === 40 ? 200 : 1 + (i % 3)));
  for (const workers of [1, 2, 3]) {
    const queue = new SplitQueue(weights, workers);
    const shares: number[][] = [];
    for (let share = queue.nextChunk(); share.length > 0; share = queue.nextChunk()) shares.push(share);
    const all = shares.flat();
    assert.deepEqual(
      [...all].sort((a, b) => a - b),
      weights.map((_, i) => i),
      `${workers} workers`,
    );
    assert.ok(shares.length < weights.length, "fewer shares than splits");
    if (workers > 1) assert.deepEqual(shares[0], [40], "the heavy split first, on its own");
    else
      assert.deepEqual(
        all,
        weights.map((_, i) => i),
        "one worker: the run's order",
      );
    for (const share of shares) {
      if (share.includes(40)) continue;
      for (let k = 1; k < share.length; ++k) assert.ok(share[k] > share[k - 1], "in order within a share");
    }
    const weight = (share: number[]) => share.reduce((sum, i) => sum + weights[i], 0);
    assert.ok(weight(shares.at(-1)!) <= weight(shares[workers > 1 ? 1 : 0]), "the last share no bigger");
  }
  assert.deepEqual(new SplitQueue([], 2).nextChunk(), []);
});

test("ordered lines come out in the run's order whatever order the splits end in", () => {
  const splits = 40;
  const linesOf = (s: number) => Array.from({ length: s % 4 }, (_, i) => `${s}:${i}`);
  const expected = Array.from({ length: splits }, (_, s) => linesOf(s)).flat();
  for (let seed = 1; seed <= 20; ++seed) {
    let random = seed;
    const next = () => (random = (random * 1103515245 + 12345) % 2147483648) / 2147483648;
    const order = Array.from({ length: splits }, (_, s) => s).sort(() => next() - 0.5);
    const out: string[] = [];
    const ordered = new OrderedLines(splits, (lines) => out.push(...lines));
    for (const s of order) {
      // Lines in two batches, the split's end after them.
      const lines = linesOf(s);
      ordered.add(s, lines.slice(0, 1));
      ordered.add(s, lines.slice(1));
      ordered.finish(s);
      // Never a line whose earlier lines are not all out.
      assert.deepEqual(out, expected.slice(0, out.length));
    }
    assert.ok(ordered.done);
    assert.deepEqual(out, expected);
  }
});
