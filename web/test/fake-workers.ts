// Workers for the unit tests: each runs the page's worker code on the fake
// engine, answering a message later (as a real worker does), and counts how
// often the set was restarted.
import type { FromWorker, ToWorker, WorkerChannel, WorkerSet } from "../src/protocol";
import { makeHandler } from "../src/worker-core";
import { fakeEngine } from "./fake-engine";
import type { Engine } from "../src/engine";

export class FakeWorkerSet implements WorkerSet {
  channels: WorkerChannel[] = [];
  restarts = 0;
  posted: ToWorker[] = [];
  postedTo: number[] = []; // the worker of each posted message
  private generation = 0;

  constructor(
    private readonly count: number,
    private readonly dispatch: (worker: number, message: FromWorker) => void,
    private readonly engine: Engine = fakeEngine,
  ) {
    this.start();
  }

  restart(): void {
    ++this.restarts;
    this.start();
  }

  private start(): void {
    const generation = ++this.generation;
    this.channels = Array.from({ length: this.count }, (_, index) => {
      // Messages cross as a worker's do: copied, their transferred buffers
      // taken from the sender.
      const handle = makeHandler(this.engine, (reply, transfer) => {
        const delivered = structuredClone(reply, { transfer: transfer ?? [] });
        // An ended worker posts nothing more.
        if (generation === this.generation) this.dispatch(index, delivered);
      });
      return {
        post: (message: ToWorker, transfer?: Transferable[]) => {
          const delivered = structuredClone(message, { transfer: transfer ?? [] });
          this.posted.push(delivered);
          this.postedTo.push(index);
          setTimeout(() => {
            if (generation === this.generation) handle(delivered);
          }, 0);
        },
      };
    });
  }
}

export function settle(ms = 20): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}
