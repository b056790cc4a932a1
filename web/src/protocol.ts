// The messages between the page and its workers. A worker runs one job at a
// time; a job is ended early only by ending the worker.
import type { PlanUnit, SolveSettings, TableRequest, TableView } from "./engine";
import type { PackedRows } from "./packed-rows";

export type ToWorker =
  | { kind: "init"; module: WebAssembly.Module }
  // The run's plan for as many of the available workers as it uses.
  | { kind: "plan"; job: number; settings: SolveSettings; available: number }
  // Units of the plan for workers workers, by their place in the plan, run one after the other.
  | { kind: "units"; job: number; settings: SolveSettings; workers: number; units: number[] }
  // Lists split, cut into pieces by the plan for workers workers, from the answers of all its
  // pieces (the blocks that came with their ends), its lines told as unit's (one of its pieces).
  | {
      kind: "list";
      job: number;
      settings: SolveSettings;
      workers: number;
      split: number;
      unit: number;
      answers: Uint8Array[];
    }
  | { kind: "part"; job: number; request: TableRequest; part: number; parts: number }
  // started: when the table was asked for (ms since 1970), for its summary.
  | { kind: "join"; job: number; request: TableRequest; parts: Uint8Array[]; started: number }
  | { kind: "nearest"; job: number; request: TableRequest; target: number };

// Lines a unit of the plan listed (its split's), in the order it found them:
// count lines in UTF-8, each ended by "\n" (see line-bytes.ts), the block
// moved to the page with the message.
export interface UnitLines {
  unit: number;
  count: number;
  text: Uint8Array;
}

export type FromWorker =
  | { kind: "ready" }
  // The units in the order the workers take them, and how many workers take them.
  | { kind: "plan"; job: number; workers: number; units: PlanUnit[] }
  // ended: the units run to their end; listed: the units that listed their split (a whole
  // split's, or that of a "list" job); answers: the blocks (Engine.takeAnswers) holding the
  // answers of the pieces among ended, each piece's in this very message.
  | {
      kind: "found";
      job: number;
      lines: UnitLines[];
      ended: number[];
      listed: number[];
      answers: Uint8Array[];
    }
  | { kind: "signs"; job: number; unit: number; signs: number }
  | { kind: "progress"; job: number; fraction: number }
  | { kind: "part-done"; job: number; part: number; data: Uint8Array }
  | { kind: "joined"; job: number; rows: PackedRows; summary: string; view: TableView }
  | { kind: "nearest"; job: number; targets: number[] }
  | { kind: "failed"; job: number; message: string };

// What the coordinators need of a worker: the browser's Worker, or a stand-in
// in the tests.
export interface WorkerChannel {
  post(message: ToWorker, transfer?: Transferable[]): void;
}

// Workers for one kind of job, all started from the one compiled engine.
export interface WorkerSet {
  readonly channels: readonly WorkerChannel[];
  // Ends every worker at once (whatever they are doing) and starts fresh ones.
  restart(): void;
}
