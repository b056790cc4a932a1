import { test } from "node:test";
import assert from "node:assert/strict";
import type { PlanUnit } from "../../src/engine";
import { OrderedLines, UnitWalker, workersFor } from "../../src/split-order";
import { decodeLines, encodeLines } from "../../src/line-bytes";

// Units in a hand-out order as the engine gives it (here: unit 4 first).
function planOf(weights: number[], order: number[]): PlanUnit[] {
  return order.map((index) => ({ index, split: index, piece: 0, pieces: 1, weight: weights[index] }));
}

function drain(walker: UnitWalker): number[][] {
  const shares: number[][] = [];
  for (let share = walker.nextChunk(); share.length > 0; share = walker.nextChunk()) shares.push(share);
  return shares;
}

test("the walker hands out every unit once, in the engine's order", () => {
  const weights = [1, 1, 1, 1, 40, 1, 1, 1];
  const order = [4, 0, 1, 2, 3, 5, 6, 7];
  for (const workers of [1, 2, 3, 7]) {
    assert.deepEqual(
      drain(new UnitWalker(planOf(weights, order), workers)).flat(),
      order,
      `${workers} workers`,
    );
  }
  assert.deepEqual(drain(new UnitWalker([], 2)), []);
});

test("shares: a heavy unit alone, the rest a few at a time, smaller towards the end", () => {
  const weights = Array.from({ length: 64 }, (_, i) => (i === 40 ? 200 : 1 + (i % 3)));
  const order = [40, ...weights.map((_, i) => i).filter((i) => i !== 40)];
  for (const workers of [1, 2, 3, 7]) {
    const shares = drain(new UnitWalker(planOf(weights, order), workers));
    assert.deepEqual(shares.flat(), order, `${workers} workers`);
    assert.ok(shares.length < weights.length, "fewer shares than units");
    assert.deepEqual(shares[0], [40], "the heavy unit on its own");
    const weight = (share: number[]) => share.reduce((sum, i) => sum + weights[i], 0);
    assert.ok(weight(shares.at(-1)!) <= weight(shares[1]), "the last share no bigger");
  }
});

test("the threshold for several workers is the one given (the engine's)", () => {
  assert.equal(workersFor(6, 4, 32, 7), 1);
  assert.equal(workersFor(7, 4, 64, 7), 4);
  assert.equal(workersFor(3, 4, 4, 3), 4);
  assert.equal(workersFor(3, 8, 4, 3), 4, "never more workers than splits");
  assert.equal(workersFor(9, 0, 256, 7), 1);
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
    const ordered = new OrderedLines(splits, (lines) => out.push(...decodeLines(lines)));
    for (const s of order) {
      // Lines in two batches, the split's end after them.
      const lines = linesOf(s);
      ordered.add(s, encodeLines(lines.slice(0, 1)));
      ordered.add(s, encodeLines(lines.slice(1)));
      ordered.finish(s);
      // Never a line whose earlier lines are not all out.
      assert.deepEqual(out, expected.slice(0, out.length));
    }
    assert.ok(ordered.done);
    assert.deepEqual(out, expected);
  }
});
