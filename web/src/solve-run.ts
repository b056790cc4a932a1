// One run of the Solve view: the units of the engine's plan shared among the
// workers, the lines handed on in the run's order, the two bars.
import type { PlanUnit, SolveSettings } from "./engine";
import type { JobRouter } from "./jobs";
import type { FromWorker, WorkerSet } from "./protocol";
import { WorkerJob } from "./worker-job";
import { OrderedLines, UnitWalker } from "./split-order";

export interface SolveListener {
  lines(lines: Uint8Array): void; // the next lines in the run's order (as line-bytes.ts has them)
  progress(splits: number, signs: number): void; // the two bars, 0 to 100
  work(found: number, done: number): void; // lines found so far, shown or not; the work done, 0 to 1
  done(): void;
  failed(message: string): void;
}

// The bars' rounding: to the nearest integer, halves to even.
export function roundHalfEven(x: number): number {
  const down = Math.floor(x);
  const rest = x - down;
  if (rest > 0.5 || (rest === 0.5 && down % 2 !== 0)) return down + 1;
  return down;
}

// Shares of units (UnitWalker.nextChunk) a worker holds at a time: the one
// it runs and the next, so that it never waits for the page's answer.
const chunksAhead = 2;

export class SolveRun extends WorkerJob {
  private walker: UnitWalker | null = null; // once the plan is known
  private readonly ordered: OrderedLines;
  private readonly signsOf = new Map<number, number>(); // by unit: its lower bar, while it runs
  private readonly splits: number;
  private held: number[][][] = []; // by worker: the shares given and not ended
  private units: PlanUnit[] = []; // by place in the plan
  private workerCount = 1;
  private totalWeight = 0;
  private endedWeight = 0;
  private found = 0;
  // By split in pieces: how many of its pieces have ended, and the blocks with their answers.
  private readonly pieces = new Map<number, { ended: number; answers: Uint8Array[] }>();

  constructor(
    workers: WorkerSet,
    router: JobRouter,
    private readonly settings: SolveSettings,
    splits: number,
    private readonly listener: SolveListener,
  ) {
    super(workers, router, (message) => listener.failed(message));
    this.splits = splits;
    this.ordered = new OrderedLines(splits, (lines) => listener.lines(lines));
  }

  protected receive(worker: number, message: FromWorker): void {
    switch (message.kind) {
      case "plan":
        this.share(message.units, message.workers);
        return;
      case "found":
        for (const { unit, count, text } of message.lines) {
          this.found += count;
          this.ordered.add(this.splitOf(unit), text);
        }
        for (const unit of message.listed) {
          this.signsOf.delete(unit);
          this.ordered.finish(this.splitOf(unit));
        }
        this.piecesEnded(worker, message.ended, message.answers);
        for (const unit of message.ended) {
          this.signsOf.delete(unit);
          this.endedWeight += this.units[unit]?.weight ?? 0;
          this.ended(worker, unit);
        }
        this.showWork();
        if (this.ordered.done) {
          this.finish();
          this.listener.progress(0, 0);
          this.listener.done();
        } else {
          this.showProgress();
        }
        return;
      case "signs":
        this.signsOf.set(message.unit, message.signs);
        if (this.splitOf(message.unit) === this.ordered.frontSplit) this.showProgress();
        this.showWork();
        return;
      default:
        return;
    }
  }

  // The first worker asks the engine for the run's plan (a few milliseconds
  // for nine digits: not for the page's thread); then its units are shared
  // out in the plan's hand-out order.
  start(): void {
    this.workers.channels[0].post({
      kind: "plan",
      job: this.job,
      settings: this.settings,
      available: this.workers.channels.length,
    });
  }

  private share(handOut: PlanUnit[], workers: number): void {
    this.units = [];
    for (const unit of handOut) this.units[unit.index] = unit;
    this.totalWeight = handOut.reduce((sum, unit) => sum + unit.weight, 0);
    this.workerCount = Math.max(1, Math.min(workers, this.workers.channels.length));
    this.walker = new UnitWalker(handOut, this.workerCount);
    this.held = Array.from({ length: this.workerCount }, () => []);
    for (let ahead = 0; ahead < chunksAhead; ++ahead) {
      for (let worker = 0; worker < this.workerCount; ++worker) this.give(worker);
    }
  }

  // The answers of ended pieces, kept by split; a split whose pieces have
  // all ended is listed by the worker with the least work in hand (before
  // the next share is given to the one that ended it).
  private piecesEnded(worker: number, ended: number[], answers: Uint8Array[]): void {
    const inPieces = ended.flatMap((index) => {
      const unit = this.units[index];
      return unit && unit.pieces > 1 ? [unit] : [];
    });
    // The message's blocks hold the answers of all its pieces: kept once for
    // each of their splits, before any of those is listed.
    for (const split of new Set(inPieces.map((unit) => unit.split))) {
      let pieces = this.pieces.get(split);
      if (!pieces) this.pieces.set(split, (pieces = { ended: 0, answers: [] }));
      pieces.answers.push(...answers);
    }
    for (const unit of inPieces) {
      const pieces = this.pieces.get(unit.split);
      if (!pieces || ++pieces.ended < unit.pieces) continue;
      this.pieces.delete(unit.split);
      // The blocks no other split still waits for are handed over, not copied.
      const waited = new Set([...this.pieces.values()].flatMap((other) => other.answers));
      const lister = this.leastInHand(worker);
      this.workers.channels[lister].post(
        {
          kind: "list",
          job: this.job,
          settings: this.settings,
          workers: this.workerCount,
          split: unit.split,
          unit: unit.index,
          answers: pieces.answers,
        },
        pieces.answers.filter((block) => !waited.has(block)).map((block) => block.buffer),
      );
    }
  }

  private leastInHand(preferred: number): number {
    const inHand = (worker: number) =>
      this.held[worker]?.flat().reduce((sum, unit) => sum + (this.units[unit]?.weight ?? 0), 0) ?? 0;
    let least = preferred;
    for (let worker = 0; worker < this.workerCount; ++worker)
      if (inHand(worker) < inHand(least)) least = worker;
    return least;
  }

  private splitOf(unit: number): number {
    return this.units[unit]?.split ?? unit;
  }

  private give(worker: number): void {
    const units = this.walker?.nextChunk() ?? [];
    if (units.length === 0) return;
    this.held[worker].push([...units]);
    this.workers.channels[worker].post({
      kind: "units",
      job: this.job,
      settings: this.settings,
      workers: this.workerCount,
      units,
    });
  }

  // A worker runs its shares in the order given; once it has ended one, it
  // gets the next.
  private ended(worker: number, unit: number): void {
    const shares = this.held[worker];
    const first = shares?.[0];
    if (!first || first[0] !== unit) return;
    first.shift();
    if (first.length > 0) return;
    shares.shift();
    this.give(worker);
  }

  // The work done by the units' weights: the ended units, and the part of
  // each unit in hand that its signs say.
  private showWork(): void {
    if (this.totalWeight <= 0) return;
    let done = this.endedWeight;
    for (const [unit, signs] of this.signsOf) done += ((this.units[unit]?.weight ?? 0) * signs) / 100;
    this.listener.work(this.found, Math.min(1, done / this.totalWeight));
  }

  // The lower bar: the signs of the split whose lines are being handed on.
  private showProgress(): void {
    const front = this.ordered.frontSplit;
    let signs = 0;
    for (const [unit, position] of this.signsOf)
      if (this.splitOf(unit) === front) signs = Math.max(signs, position);
    this.listener.progress(roundHalfEven((100 * front) / this.splits), signs);
  }
}
