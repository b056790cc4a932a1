// Walking the engine's plan of a run (Engine.plan) with the page's workers,
// and putting their lines back into the run's order, as the command does
// with its threads. The order of the units and their weights are the
// engine's; the page only groups them into messages.
import type { PlanUnit } from "./engine";

// How many workers a run over that many digits uses: every available one
// from the engine's parallelDigits on (defaults()), one below; never more
// than there are splits.
export function workersFor(
  digits: number,
  available: number,
  splits: number,
  parallelDigits: number,
): number {
  if (digits < parallelDigits) return 1;
  return Math.max(1, Math.min(available, splits));
}

// The plan's units in the engine's hand-out order, a few at a time: a
// worker's share is the next units of that order up to about chunkShare of
// the work not yet handed out per worker (so that the page is spared a
// message per unit, and the shares get smaller towards the end); a unit at
// least that heavy goes on its own.
export class UnitWalker {
  static readonly chunkShare = 1 / 8;

  private next = 0;
  private left: number;
  private readonly workers: number;

  constructor(
    private readonly units: readonly PlanUnit[],
    workers: number,
  ) {
    this.workers = Math.max(1, workers);
    this.left = units.reduce((sum, unit) => sum + unit.weight, 0);
  }

  // The places in the plan of the next units for one worker to run one
  // after the other; empty once every unit has been handed out.
  nextChunk(): number[] {
    const budget = (UnitWalker.chunkShare * this.left) / this.workers;
    const chunk: number[] = [];
    let weight = 0;
    while (this.next < this.units.length) {
      const unit = this.units[this.next];
      if (chunk.length > 0 && unit.weight >= budget) break;
      chunk.push(unit.index);
      weight += unit.weight;
      this.left -= unit.weight;
      ++this.next;
      if (weight >= budget) break;
    }
    return chunk;
  }
}

// The lines of the splits as they come (blocks of lines as line-bytes.ts
// has them), handed on in the run's order: a split's lines are passed on as
// soon as every earlier split has ended.
export class OrderedLines {
  private readonly pending: Uint8Array[][];
  private readonly finished: boolean[];
  private front = 0; // the first split not yet passed on whole

  constructor(
    splits: number,
    private readonly emit: (lines: Uint8Array) => void,
  ) {
    this.pending = Array.from({ length: splits }, () => []);
    this.finished = new Array<boolean>(splits).fill(false);
  }

  add(split: number, lines: Uint8Array): void {
    if (split === this.front) this.emit(lines);
    else this.pending[split].push(lines);
  }

  finish(split: number): void {
    this.finished[split] = true;
    while (this.front < this.finished.length && this.finished[this.front]) {
      ++this.front;
      if (this.front < this.pending.length && this.pending[this.front].length > 0) {
        const held = this.pending[this.front];
        this.pending[this.front] = [];
        for (const lines of held) this.emit(lines);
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
