// When nothing hits a target: the nearest reached targets (numerast-solve
// --nearest), each with its number of ways from a table of that one target.
import type { TableRequest } from "./engine";
import type { JobRouter } from "./jobs";
import type { FromWorker, WorkerSet } from "./protocol";
import { WorkerJob } from "./worker-job";
import { TableRun } from "./table-run";

export interface NearestTarget {
  target: number;
  ways: number;
}

export class NearestRun extends WorkerJob {
  private readonly found: NearestTarget[] = [];
  private table: TableRun | null = null;
  private cancelled = false;
  private readonly jobs: JobRouter;

  constructor(
    workers: WorkerSet,
    router: JobRouter,
    private readonly request: TableRequest,
    private readonly done: (found: NearestTarget[]) => void,
    private readonly failed: (message: string) => void,
  ) {
    super(workers, router, failed);
    this.jobs = router;
  }

  start(): void {
    this.workers.channels[0].post({
      kind: "nearest",
      job: this.job,
      request: this.request,
      target: this.request.from,
    });
  }

  protected receive(_worker: number, message: FromWorker): void {
    if (message.kind !== "nearest") return;
    this.end();
    this.next(message.targets);
  }

  private next(targets: number[]): void {
    if (this.cancelled) return;
    const [target, ...rest] = targets;
    if (target === undefined) {
      this.done(this.found);
      return;
    }
    this.table = new TableRun(
      this.workers,
      this.jobs,
      { ...this.request, from: target, to: target },
      {
        progress: () => {},
        done: (table) => {
          this.found.push({ target, ways: table.rows.length > 0 ? table.rows.ways[0] : 0 });
          this.next(rest);
        },
        failed: (message) => this.failed(message),
      },
    );
    this.table.start();
  }

  stop(): void {
    this.cancelled = true;
    this.table?.stop();
    super.stop();
  }
}
