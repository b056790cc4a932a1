// The messages between the page and its workers. A worker runs one job at a
// time; a job is ended early only by ending the worker.
import type { SolveSettings, TableRequest, TableView } from "./engine";
import type { PackedRows } from "./packed-rows";

export type ToWorker =
  | { kind: "init"; module: WebAssembly.Module }
  | { kind: "weights"; job: number; settings: SolveSettings; splits: number }
  | { kind: "splits"; job: number; settings: SolveSettings; masks: number[] }
  | { kind: "part"; job: number; request: TableRequest; part: number; parts: number }
  // started: when the table was asked for (ms since 1970), for its summary.
  | { kind: "join"; job: number; request: TableRequest; parts: Uint8Array[]; started: number }
  | { kind: "nearest"; job: number; request: TableRequest; target: number };

// Lines found in one digit split, in the order it found them: their UTF-8
// bytes, each line ended by "\n", handed over rather than copied (a message
// of strings leaves its copy outside the page's collected heap until the
// collector happens to take its event, tens of MB over many runs).
export interface SplitLines {
  mask: number;
  text: Uint8Array;
}

const encoder = new TextEncoder();
const decoder = new TextDecoder();

export function packLines(mask: number, lines: readonly string[]): SplitLines {
  return { mask, text: encoder.encode(lines.map((line) => line + "\n").join("")) };
}

export function unpackLines(text: Uint8Array): string[] {
  const lines = decoder.decode(text).split("\n");
  lines.pop(); // after the last "\n"
  return lines;
}

export type FromWorker =
  | { kind: "ready" }
  | { kind: "weights"; job: number; weights: number[] }
  | { kind: "found"; job: number; lines: SplitLines[]; ended: number[] }
  | { kind: "signs"; job: number; mask: number; signs: number }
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
