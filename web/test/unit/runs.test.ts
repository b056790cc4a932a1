import { test } from "node:test";
import assert from "node:assert/strict";
import { JobRouter } from "../../src/jobs";
import { SolveRun, roundHalfEven } from "../../src/solve-run";
import { TableRun, askNearest } from "../../src/table-run";
import { identity } from "../../src/table-data";
import type { SolveSettings, TargetRow } from "../../src/engine";
import {
  fakeEngine,
  fakeLines,
  fakeParallelDigits,
  fakePiecesEngine,
  fakePlan,
  fakeRows,
} from "../fake-engine";
import { FakeWorkerSet, settle } from "../fake-workers";
import { decodeLines } from "../../src/line-bytes";

const rules = { exact: false, leadingMinus: true, signs: "+-*/" };

function solveSettings(digits: string): SolveSettings {
  return { ...rules, digits, target: 100, fullList: false };
}

function startRun(digits: string, workerCount: number, engine = fakeEngine) {
  const router = new JobRouter();
  const workers = new FakeWorkerSet(workerCount, router.dispatch, engine);
  const splits = 2 ** (digits.length - 1);
  const seen = {
    lines: [] as string[],
    bars: [] as [number, number][],
    work: [] as [number, number][],
    done: 0,
    failed: [] as string[],
  };
  const run = new SolveRun(workers, router, solveSettings(digits), splits, {
    lines: (lines) => seen.lines.push(...decodeLines(lines)),
    progress: (a, b) => seen.bars.push([a, b]),
    work: (found, done) => seen.work.push([found, done]),
    done: () => ++seen.done,
    failed: (message) => seen.failed.push(message),
  });
  run.start();
  const expected = Array.from({ length: splits }, (_, m) => fakeLines(m)).flat();
  return { run, workers, seen, expected };
}

test("a run lists every split's lines in the run's order, on one worker or several", async () => {
  for (const [digits, workerCount] of [
    ["5", 2],
    ["1234", 2],
    ["123456", 2],
    ["123456789", 1],
    ["123456789", 2],
    ["123456789", 3],
    ["123456789", 7],
  ] as const) {
    const { run, workers, seen, expected } = startRun(digits, workerCount);
    while (run.running) await settle(5);
    assert.deepEqual(seen.lines, expected, `${digits} on ${workerCount}`);
    assert.equal(seen.done, 1);
    assert.deepEqual(seen.bars.at(-1), [0, 0], "both bars end at 0");
    assert.ok(seen.bars.every(([a, b]) => a >= 0 && a <= 100 && b >= 0 && b <= 100));
    assert.equal(workers.restarts, 1, "a finished run leaves fresh workers");
    const given = workers.posted.flatMap((m) => (m.kind === "units" ? [m] : []));
    const units = given.flatMap((m) => m.units);
    assert.equal(new Set(units).size, units.length, "each unit run once");
    assert.equal(units.length, 2 ** (digits.length - 1));
    assert.ok(given.length < units.length || units.length === 1, "units go to the workers in shares");
    // The threshold is the engine's (defaults().parallelDigits), not a copy of the page's.
    const used = new Set(workers.postedTo.filter((_, i) => workers.posted[i].kind === "units")).size;
    const expectedWorkers = digits.length < fakeParallelDigits ? 1 : Math.min(workerCount, units.length);
    assert.equal(used, expectedWorkers, "short runs stay on one worker");
    assert.ok(
      given.every((m) => m.workers === expectedWorkers),
      "the units of the plan for that many workers",
    );
    // The units are handed out in the engine's order.
    const handOut = fakePlan(solveSettings(digits), expectedWorkers).map((u) => u.index);
    assert.deepEqual(
      given.flatMap((m) => m.units),
      handOut,
    );
  }
});

test("a split in pieces is listed once, by one worker, from the answers of all its pieces", async () => {
  for (const [digits, workerCount] of [
    ["123456789", 2],
    ["123456789", 3],
    ["123456", 7],
    ["1234", 2],
  ] as const) {
    const { run, workers, seen, expected } = startRun(digits, workerCount, fakePiecesEngine());
    while (run.running) await settle(5);
    assert.deepEqual(seen.failed, []);
    assert.deepEqual(seen.lines, expected, `${digits} on ${workerCount}`);
    assert.equal(seen.done, 1);
    const units = workers.posted.flatMap((m) => (m.kind === "units" ? m.units : []));
    assert.equal(new Set(units).size, units.length, "each unit run once");
    const lists = workers.posted.flatMap((m) => (m.kind === "list" ? [m] : []));
    const splits = 2 ** (digits.length - 1);
    if (digits.length < fakeParallelDigits) {
      assert.equal(units.length, splits, "one worker: whole splits");
      assert.equal(lists.length, 0);
      continue;
    }
    assert.equal(units.length, splits + 4, "the first two splits in three pieces each");
    assert.deepEqual(
      lists.map((m) => [m.split, m.workers]).sort((a, b) => a[0] - b[0]),
      [
        [0, Math.min(workerCount, splits)],
        [1, Math.min(workerCount, splits)],
      ],
      "each listed once",
    );
  }
});

test("a stop keeps the lines so far, ends the workers and reports nothing after", async () => {
  const { run, workers, seen, expected } = startRun("123456789", 2);
  while (seen.lines.length < 20) await settle(1);
  run.stop();
  const kept = seen.lines.length;
  const bars = seen.bars.length;
  await settle(50);
  assert.equal(workers.restarts, 1);
  assert.equal(seen.lines.length, kept);
  assert.equal(seen.bars.length, bars);
  assert.equal(seen.done, 0);
  assert.ok(!run.running);
  assert.deepEqual(seen.lines, expected.slice(0, kept), "the lines kept are the run's first lines");
  run.stop(); // a second stop does nothing
  assert.equal(workers.restarts, 1);
});

test("a table is computed in parts, joined by one worker, and stoppable", async () => {
  const request = { ...rules, digits: "1234", from: -10, to: 30, fullList: false };
  for (const count of [1, 2, 4]) {
    const router = new JobRouter();
    const workers = new FakeWorkerSet(count, router.dispatch);
    let rows: TargetRow[] | null = null;
    const fractions: number[] = [];
    new TableRun(workers, router, request, {
      progress: (f) => fractions.push(f),
      done: (table) => (rows = table.rows.rows(identity(table.rows.length))),
      failed: assert.fail,
    }).start();
    // The rows are kept as the worker packed them.
    for (let waited = 0; rows === null && waited < 200; ++waited) await settle(5);
    assert.deepEqual(rows, fakeRows(-10, 30));
    assert.equal(workers.posted.filter((m) => m.kind === "part").length, count);
    const join = workers.posted.find((m) => m.kind === "join");
    assert.ok(join && join.kind === "join" && join.parts.length === count);
    assert.ok(fractions.every((f) => f >= 0 && f <= 1));
    assert.deepEqual(await askNearest(workers, router, request, 7), [6]);
  }
  const router = new JobRouter();
  const workers = new FakeWorkerSet(2, router.dispatch);
  let finished = false;
  const table = new TableRun(workers, router, request, {
    progress: () => {},
    done: () => (finished = true),
    failed: assert.fail,
  });
  table.start();
  table.stop();
  await settle(30);
  assert.equal(finished, false);
  assert.equal(workers.restarts, 1);
});

test("an engine that runs out of memory fails its job, which tells it and ends on fresh workers", async () => {
  const router = new JobRouter();
  const failing = {
    ...fakeEngine,
    runUnit(
      settings: SolveSettings,
      workerCount: number,
      index: number,
      onLine: (line: string) => void,
      onPump: (s: number) => void,
    ) {
      if (index === 5) throw new RangeError("Out of memory");
      return fakeEngine.runUnit(settings, workerCount, index, onLine, onPump);
    },
    tablePart() {
      throw new RangeError("Out of memory");
    },
  };
  const workers = new FakeWorkerSet(2, router.dispatch, failing);
  const failed: string[] = [];
  let done = 0;
  const run = new SolveRun(workers, router, solveSettings("123456789"), 256, {
    lines: () => {},
    progress: () => {},
    work: () => {},
    done: () => ++done,
    failed: (message) => failed.push(message),
  });
  run.start();
  while (run.running) await settle(5);
  assert.deepEqual(failed, ["RangeError: Out of memory"]);
  assert.equal(done, 0);
  assert.equal(workers.restarts, 1);

  const table = new TableRun(
    workers,
    router,
    { ...rules, digits: "1234", from: 0, to: 9, fullList: false },
    {
      progress: () => {},
      done: () => assert.fail("no table"),
      failed: (message) => failed.push(message),
    },
  );
  table.start();
  while (table.running) await settle(5);
  assert.deepEqual(failed, ["RangeError: Out of memory", "RangeError: Out of memory"]);
});

test("the bars round halves to even", () => {
  const cases: [number, number][] = [
    [0, 0],
    [0.5, 0],
    [1.5, 2],
    [2.5, 2],
    [37.5, 38],
    [96.875, 97],
    [3.125, 3],
  ];
  for (const [x, want] of cases) assert.equal(roundHalfEven(x), want, String(x));
});
