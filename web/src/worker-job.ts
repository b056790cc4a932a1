// A job of the workers (a run or a table): open on the router until it ends.
// A failure a worker reports stops it; stop() ends it at once, whatever its
// workers are doing (they are ended and fresh ones started), and no reply
// reaches it after it has ended.
import type { JobRouter } from "./jobs";
import type { FromWorker, WorkerSet } from "./protocol";

export abstract class WorkerJob {
  protected readonly job: number;
  private over = false;

  protected constructor(
    protected readonly workers: WorkerSet,
    private readonly router: JobRouter,
    failed: (message: string) => void,
  ) {
    this.job = router.open((worker, message) => {
      if (this.over) return;
      if (message.kind === "failed") {
        this.stop();
        failed(message.message);
        return;
      }
      this.receive(worker, message);
    });
  }

  // A reply of one of the workers, while the job has not ended.
  protected abstract receive(worker: number, message: FromWorker): void;

  stop(): void {
    if (this.over) return;
    this.end();
    this.workers.restart();
  }

  get running(): boolean {
    return !this.over;
  }

  // Ends the job, leaving its workers as they are.
  protected end(): void {
    this.over = true;
    this.router.close(this.job);
  }

  // Ends the job that is done, and replaces its workers in the background:
  // the engine's memory grows with the largest job a worker has had and is
  // never given back, so each job starts on fresh workers.
  protected finish(): void {
    this.end();
    this.workers.restart();
  }
}
