// One table of the Targets view: its work shared among the workers in
// parts, the parts joined by one of them into the rows and their summary,
// the rows kept by the page as the worker packed them.
import type { TableRequest, TableView } from "./engine";
import type { JobRouter } from "./jobs";
import type { FromWorker, WorkerSet } from "./protocol";
import { WorkerJob } from "./worker-job";
import { TableRows } from "./packed-rows";

// A table as the page shows it: its rows, the summary, whether its ways
// want the log scale and the first targets it does not reach.
export interface JoinedTable {
  rows: TableRows;
  summary: string;
  view: TableView;
}

export interface TableListener {
  progress(fraction: number): void; // 0 to 1
  done(table: JoinedTable): void;
  failed(message: string): void;
}

export class TableRun extends WorkerJob {
  private readonly parts: (Uint8Array | null)[];
  private readonly fractions: number[];
  private readonly started = Date.now();

  constructor(
    workers: WorkerSet,
    router: JobRouter,
    private readonly request: TableRequest,
    private readonly listener: TableListener,
  ) {
    super(workers, router, (message) => listener.failed(message));
    const count = Math.max(1, workers.channels.length);
    this.parts = new Array<Uint8Array | null>(count).fill(null);
    this.fractions = new Array<number>(count).fill(0);
  }

  start(): void {
    const parts = this.parts.length;
    for (let part = 0; part < parts; ++part) {
      this.workers.channels[part].post({ kind: "part", job: this.job, request: this.request, part, parts });
    }
  }

  protected receive(worker: number, message: FromWorker): void {
    switch (message.kind) {
      case "progress": {
        this.fractions[worker] = message.fraction;
        const sum = this.fractions.reduce((a, b) => a + b, 0);
        this.listener.progress(sum / this.fractions.length);
        return;
      }
      case "part-done": {
        this.parts[message.part] = message.data;
        this.fractions[worker] = 1;
        if (this.parts.every((part) => part !== null)) {
          const parts = this.parts as Uint8Array[];
          this.workers.channels[0].post(
            { kind: "join", job: this.job, request: this.request, parts, started: this.started },
            parts.map((part) => part.buffer),
          );
        }
        return;
      }
      case "joined": {
        // The rows are kept as the worker packed them: nothing to take in.
        const { summary, view } = message;
        this.finish();
        this.listener.done({ rows: new TableRows(message.rows), summary, view });
        return;
      }
      default:
        return;
    }
  }
}

// One question to one worker: the nearest reached targets of a target that
// nothing reaches.
export function askNearest(
  workers: WorkerSet,
  router: JobRouter,
  request: TableRequest,
  target: number,
): Promise<number[]> {
  return new Promise((resolve, reject) => {
    const job = router.open((_worker, message) => {
      if (message.kind === "nearest") {
        router.close(job);
        resolve(message.targets);
      } else if (message.kind === "failed") {
        router.close(job);
        reject(new Error(message.message));
      }
    });
    workers.channels[0].post({ kind: "nearest", job, request, target });
  });
}
