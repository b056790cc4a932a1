// What a worker does with each message, on whatever engine it was given.
import type { Engine } from "./engine";
import type { FromWorker, ToWorker, UnitLines } from "./protocol";
import { packRows, transferOf } from "./packed-rows";
import { unreachedShown } from "./table-data";
import { workersFor } from "./split-order";
import { LineBytesBuilder } from "./line-bytes";

// Found lines and ended splits go to the page at least this often (and lines
// in batches of at most kBatchLines), so that a run does not flood the
// page's thread with messages: a nine-digit run has 256 splits, most of
// them over in well under a millisecond.
const kLineWaitMs = 25;
const kBatchLines = 4000;
// The lower bar moves at most this often.
const kSignsWaitMs = 50;

type Post = (message: FromWorker, transfer?: Transferable[]) => void;
type Clock = () => number;
type Job<K extends ToWorker["kind"]> = Extract<ToWorker, { kind: K }>;

// The run's plan, for as many workers as it pays to use: from the engine's
// number of digits on (defaults().parallelDigits), every available one.
function plan(engine: Engine, post: Post, { job, settings, available }: Job<"plan">): void {
  const digits = settings.digits.length;
  const workers = workersFor(digits, available, engine.splitCount(digits), engine.defaults().parallelDigits);
  post({ kind: "plan", job, workers, units: engine.plan(settings, workers) });
}

// The units one after the other. What the page has not heard of yet (lines
// by unit, and the units ended) goes in one message: the first lines of the
// job at once, then at most every kLineWaitMs, and at the end of the job.
function units(
  engine: Engine,
  post: Post,
  now: Clock,
  { job, settings, workers, units }: Job<"units">,
): void {
  let found: UnitLines[] = [];
  let ended: number[] = [];
  let listed: number[] = [];
  const current = new LineBytesBuilder(); // the lines of the unit being run not yet in found
  let held = 0;
  let sent = -Infinity;
  let signsSent = -Infinity;
  let lastSigns = -1;
  let unit = -1; // the unit being run
  const take = () => {
    if (current.count > 0) found.push({ unit, count: current.count, text: current.take() });
  };
  const flush = () => {
    take();
    if (found.length > 0 || ended.length > 0)
      post(
        { kind: "found", job, lines: found, ended, listed },
        found.map((lines) => lines.text.buffer as ArrayBuffer),
      );
    found = [];
    ended = [];
    listed = [];
    held = 0;
    sent = now();
  };
  for (unit of units) {
    lastSigns = -1;
    const listedSplit = engine.runUnit(
      settings,
      workers,
      unit,
      (line) => {
        current.add(line);
        if (++held >= kBatchLines || now() - sent >= kLineWaitMs) flush();
      },
      (signs) => {
        if (signs === lastSigns) return;
        const t = now();
        if (t - signsSent < kSignsWaitMs) return;
        signsSent = t;
        lastSigns = signs;
        if (t - sent >= kLineWaitMs) flush();
        post({ kind: "signs", job, unit, signs });
      },
    );
    take();
    ended.push(unit);
    if (listedSplit) listed.push(unit);
    if (now() - sent >= kLineWaitMs) flush();
  }
  flush();
}

function part(engine: Engine, post: Post, now: Clock, { job, request, part, parts }: Job<"part">): void {
  let shown = -Infinity;
  const data = engine.tablePart(request, part, parts, (fraction) => {
    const t = now();
    if (t - shown < kSignsWaitMs) return;
    shown = t;
    post({ kind: "progress", job, fraction });
  });
  post({ kind: "part-done", job, part, data }, [data.buffer]);
}

// The rows and their summary (the time from the ask until now).
function join(engine: Engine, post: Post, { job, request, parts, started }: Job<"join">): void {
  const rows = engine.joinTable(request, parts);
  const summary = engine.summary(request, rows, (Date.now() - started) / 1000);
  const packed = packRows(rows);
  const view = engine.tableView(request, rows, unreachedShown);
  post({ kind: "joined", job, rows: packed, summary, view }, transferOf(packed));
}

function nearest(engine: Engine, post: Post, { job, request, target }: Job<"nearest">): void {
  post({ kind: "nearest", job, targets: engine.nearest(request, target) });
}

// What a failure is called in the status. The engine stops (aborts) when
// an allocation fails, the memory it may have being all taken; its own
// words then only speak of how it was built.
function failure(error: unknown): string {
  const aborted = typeof WebAssembly !== "undefined" && error instanceof WebAssembly.RuntimeError;
  return aborted && /Aborted/.test(String(error))
    ? "the engine ran out of memory, or stopped"
    : String(error);
}

// Any failure of the engine (out of memory included) is told to the job.
export function makeHandler(engine: Engine, post: Post, now: Clock = () => performance.now()) {
  return (message: ToWorker): void => {
    if (message.kind === "init") return;
    try {
      switch (message.kind) {
        case "plan":
          return plan(engine, post, message);
        case "units":
          return units(engine, post, now, message);
        case "part":
          return part(engine, post, now, message);
        case "join":
          return join(engine, post, message);
        case "nearest":
          return nearest(engine, post, message);
      }
    } catch (error) {
      post({ kind: "failed", job: message.job, message: failure(error) });
    }
  };
}
