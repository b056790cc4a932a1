// Routes the workers' replies to the job that asked for them. Replies to a
// job that has ended (a run stopped while its workers were still posting)
// go nowhere.
import type { FromWorker } from "./protocol";

type Handler = (worker: number, message: FromWorker) => void;

export class JobRouter {
  private nextJob = 1;
  private readonly handlers = new Map<number, Handler>();

  open(handler: Handler): number {
    const job = this.nextJob++;
    this.handlers.set(job, handler);
    return job;
  }

  close(job: number): void {
    this.handlers.delete(job);
  }

  readonly dispatch = (worker: number, message: FromWorker): void => {
    if (message.kind === "ready") return;
    this.handlers.get(message.job)?.(worker, message);
  };
}
