// Web Workers started from the engine the page compiled once.
import type { FromWorker, ToWorker, WorkerChannel, WorkerSet } from "./protocol";

export class BrowserWorkerSet implements WorkerSet {
  channels: WorkerChannel[] = [];
  private workers: Worker[] = [];

  constructor(
    private readonly count: number,
    private readonly module: WebAssembly.Module,
    private readonly dispatch: (worker: number, message: FromWorker) => void,
  ) {
    this.start();
  }

  restart(): void {
    for (const worker of this.workers) worker.terminate();
    this.start();
  }

  private start(): void {
    this.workers = Array.from({ length: this.count }, (_, index) => {
      const worker = new Worker(new URL("./worker.js", import.meta.url), {
        type: "module",
        name: `numerast-${index}`,
      });
      worker.onmessage = (event: MessageEvent<FromWorker>) => {
        if (this.workers[index] === worker) this.dispatch(index, event.data);
      };
      worker.postMessage({ kind: "init", module: this.module } satisfies ToWorker);
      return worker;
    });
    this.channels = this.workers.map((worker) => ({
      post: (message: ToWorker, transfer?: Transferable[]) => worker.postMessage(message, transfer ?? []),
    }));
  }
}
