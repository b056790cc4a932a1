// Web Workers started from the engine the page compiled once. A worker that
// dies (out of memory, or its script failing) is told to the job it was
// working for as that job's failure. A restart ends the workers at once and
// starts the fresh ones in a task of its own (or when they are next asked
// for), so that Stop answers without waiting for them.
import { buildFile } from "./build-files";
import type { FromWorker, ToWorker, WorkerChannel, WorkerSet } from "./protocol";

export class BrowserWorkerSet implements WorkerSet {
  private started: WorkerChannel[] | null = null;
  private workers: Worker[] = [];
  private fresh = 0; // the timer that starts fresh workers after a restart

  constructor(
    private readonly count: number,
    private readonly module: WebAssembly.Module,
    private readonly dispatch: (worker: number, message: FromWorker) => void,
  ) {
    this.started = this.start();
  }

  get channels(): readonly WorkerChannel[] {
    return (this.started ??= this.start());
  }

  restart(): void {
    for (const worker of this.workers) worker.terminate();
    this.workers = [];
    this.started = null;
    clearTimeout(this.fresh);
    this.fresh = window.setTimeout(() => void this.channels, 0);
  }

  private start(): WorkerChannel[] {
    const jobs: number[] = []; // by worker: the job of the last message posted to it
    this.workers = Array.from({ length: this.count }, (_, index) => {
      const worker = new Worker(buildFile("./worker.js"), {
        type: "module",
        name: `numerast-${index}`,
      });
      const current = () => this.workers[index] === worker;
      worker.onmessage = (event: MessageEvent<FromWorker>) => {
        if (current()) this.dispatch(index, event.data);
      };
      const lost = (what: string) => {
        if (!current() || jobs[index] === undefined) return;
        this.dispatch(index, { kind: "failed", job: jobs[index], message: what });
      };
      worker.onerror = (event) => {
        event.preventDefault();
        lost(event.message || "a worker stopped");
      };
      worker.onmessageerror = () => lost("a worker's answer could not be read");
      worker.postMessage({ kind: "init", module: this.module } satisfies ToWorker);
      return worker;
    });
    return this.workers.map((worker, index) => ({
      post: (message: ToWorker, transfer?: Transferable[]) => {
        if ("job" in message) jobs[index] = message.job;
        worker.postMessage(message, transfer ?? []);
      },
    }));
  }
}
