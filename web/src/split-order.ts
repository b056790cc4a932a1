// Sharing a run's digit splits among workers and putting their lines back
// into the run's order, as the command does with its threads.

// Which split a worker searches next: mostly the run's order, so that the
// first lines are known early; but a split heavy enough to leave the other
// workers idle at the end if it came last is taken early.
export class SplitQueue {
  // A split is taken out of order when its weight is at least this share of
  // the work not yet handed out per worker.
  static readonly earlyShare = 0.25;

  private readonly handedOut: boolean[];
  private readonly heaviest: number[];
  private nextInOrder = 0;
  private nextHeaviest = 0;
  private left: number;
  private readonly workers: number;

  constructor(
    private readonly weights: readonly number[],
    workers: number,
  ) {
    this.workers = Math.max(1, workers);
    this.handedOut = weights.map(() => false);
    this.heaviest = weights.map((_, i) => i);
    // Array.prototype.sort is stable: equal weights keep the run's order.
    this.heaviest.sort((a, b) => weights[b] - weights[a]);
    this.left = weights.reduce((sum, w) => sum + w, 0);
  }

  // A worker's share at a time is about this part of the work not yet handed
  // out per worker: big enough to spare the page a message per split, and
  // smaller towards the end, so that the workers end together.
  static readonly chunkShare = 1 / 8;

  // The next splits for one worker to search one after the other: a heavy
  // split on its own, else splits in the run's order up to about chunkShare
  // of the work left per worker. Empty when every split has been handed out.
  nextChunk(): number[] {
    const budget = (SplitQueue.chunkShare * this.left) / this.workers;
    const chunk: number[] = [];
    let weight = 0;
    for (;;) {
      const split = this.take(chunk.length === 0);
      if (split === null) break;
      chunk.push(split);
      weight += this.weights[split];
      if (weight >= budget || split !== this.nextInOrder) break;
    }
    return chunk;
  }

  // The next split to hand out (a heavy one out of order only when
  // heavyFirst); null when every split has been handed out.
  private take(heavyFirst: boolean): number | null {
    const n = this.weights.length;
    while (this.nextInOrder < n && this.handedOut[this.nextInOrder]) ++this.nextInOrder;
    while (this.nextHeaviest < n && this.handedOut[this.heaviest[this.nextHeaviest]]) ++this.nextHeaviest;
    if (this.nextInOrder === n) return null;
    let split = this.nextInOrder;
    if (heavyFirst && this.workers > 1) {
      const heavy = this.heaviest[this.nextHeaviest];
      if (this.weights[heavy] >= (SplitQueue.earlyShare * this.left) / this.workers) split = heavy;
    }
    this.handedOut[split] = true;
    this.left -= this.weights[split];
    return split;
  }
}

// The lines of the splits as they come, handed on in the run's order: a
// split's lines are passed on as soon as every earlier split has ended.
export class OrderedLines {
  private readonly pending: string[][];
  private readonly finished: boolean[];
  private front = 0; // the first split not yet passed on whole

  constructor(
    splits: number,
    private readonly emit: (lines: string[]) => void,
  ) {
    this.pending = Array.from({ length: splits }, () => []);
    this.finished = new Array<boolean>(splits).fill(false);
  }

  add(split: number, lines: string[]): void {
    if (split === this.front) {
      this.emit(lines);
    } else {
      const held = this.pending[split];
      for (const line of lines) held.push(line);
    }
  }

  finish(split: number): void {
    this.finished[split] = true;
    while (this.front < this.finished.length && this.finished[this.front]) {
      ++this.front;
      if (this.front < this.pending.length && this.pending[this.front].length > 0) {
        const held = this.pending[this.front];
        this.pending[this.front] = [];
        this.emit(held);
      }
    }
  }

  // The split whose lines are being passed on as they come; the number of
  // splits once all have ended.
  get frontSplit(): number {
    return this.front;
  }

  get done(): boolean {
    return this.front === this.finished.length;
  }
}
