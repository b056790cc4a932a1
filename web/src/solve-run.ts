// One run of the Solve view: its digit splits shared among the workers, the
// lines handed on in the run's order, the two bars.
import type { SolveSettings } from "./engine";
import type { JobRouter } from "./jobs";
import { unpackLines, type FromWorker, type WorkerSet } from "./protocol";
import { WorkerJob } from "./worker-job";
import { OrderedLines, SplitQueue } from "./split-order";

export interface SolveListener {
  lines(lines: string[]): void; // the next lines in the run's order
  progress(splits: number, signs: number): void; // the two bars, 0 to 100
  work(found: number, done: number): void; // lines found so far, shown or not; the work done, 0 to 1
  done(): void;
  failed(message: string): void;
}

// Below this many digits a run takes a few milliseconds: more workers would
// not pay.
export const parallelDigits = 7;

// The bars' rounding: to the nearest integer, halves to even.
export function roundHalfEven(x: number): number {
  const down = Math.floor(x);
  const rest = x - down;
  if (rest > 0.5 || (rest === 0.5 && down % 2 !== 0)) return down + 1;
  return down;
}

// Shares of splits (SplitQueue.nextChunk) a worker holds at a time: the one
// it searches and the next, so that it never waits for the page's answer.
const chunksAhead = 2;

export function workersFor(digits: number, available: number, splits: number): number {
  if (digits < parallelDigits) return 1;
  return Math.max(1, Math.min(available, splits));
}

export class SolveRun extends WorkerJob {
  private queue: SplitQueue | null = null; // once the splits' weights are known
  private readonly ordered: OrderedLines;
  private readonly signsOf = new Map<number, number>();
  private readonly splits: number;
  private held: number[][][] = []; // by worker: the shares given and not ended
  private weights: number[] = [];
  private totalWeight = 0;
  private endedWeight = 0;
  private found = 0;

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
      case "weights":
        this.share(message.weights);
        return;
      case "found":
        for (const { mask, text } of message.lines) {
          const lines = unpackLines(text);
          this.found += lines.length;
          this.ordered.add(mask, lines);
        }
        for (const mask of message.ended) {
          this.signsOf.delete(mask);
          this.endedWeight += this.weights[mask] ?? 0;
          this.ordered.finish(mask);
          this.ended(worker, mask);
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
        this.signsOf.set(message.mask, message.signs);
        if (message.mask === this.ordered.frontSplit) this.showProgress();
        this.showWork();
        return;
      default:
        return;
    }
  }

  // The first worker works out how much work each split is (a few
  // milliseconds for nine digits: not for the page's thread); then the
  // splits are shared out.
  start(): void {
    this.workers.channels[0].post({
      kind: "weights",
      job: this.job,
      settings: this.settings,
      splits: this.splits,
    });
  }

  private share(weights: number[]): void {
    this.weights = weights;
    this.totalWeight = weights.reduce((sum, w) => sum + w, 0);
    const count = workersFor(this.settings.digits.length, this.workers.channels.length, weights.length);
    this.queue = new SplitQueue(weights, count);
    this.held = Array.from({ length: count }, () => []);
    for (let ahead = 0; ahead < chunksAhead; ++ahead) {
      for (let worker = 0; worker < count; ++worker) this.give(worker);
    }
  }

  private give(worker: number): void {
    const masks = this.queue?.nextChunk() ?? [];
    if (masks.length === 0) return;
    this.held[worker].push([...masks]);
    this.workers.channels[worker].post({ kind: "splits", job: this.job, settings: this.settings, masks });
  }

  // A worker searches its shares in the order given; once it has ended
  // one, it gets the next.
  private ended(worker: number, mask: number): void {
    const shares = this.held[worker];
    const first = shares?.[0];
    if (!first || first[0] !== mask) return;
    first.shift();
    if (first.length > 0) return;
    shares.shift();
    this.give(worker);
  }

  // The work done by the splits' weights: the ended splits, and the part of
  // each split in hand that its signs say.
  private showWork(): void {
    if (this.totalWeight <= 0) return;
    let done = this.endedWeight;
    for (const [mask, signs] of this.signsOf) done += ((this.weights[mask] ?? 0) * signs) / 100;
    this.listener.work(this.found, Math.min(1, done / this.totalWeight));
  }

  private showProgress(): void {
    const front = this.ordered.frontSplit;
    this.listener.progress(roundHalfEven((100 * front) / this.splits), this.signsOf.get(front) ?? 0);
  }
}
