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

// What the page has not heard of yet of a job's units (lines by unit, the
// units ended and listed, the answers of pieces) goes in one message: the
// first lines of the job at once, then at most every kLineWaitMs, and at
// the end of the job. The lower bar's position goes in messages of its own.
class Report {
  private found: UnitLines[] = [];
  private ended: number[] = [];
  private listed: number[] = [];
  private answers: Uint8Array[] = [];
  private readonly current = new LineBytesBuilder(); // the lines of the unit being run not yet in found
  private unit = -1; // the unit being run
  private held = 0;
  private sent = -Infinity;
  private signsSent = -Infinity;
  private lastSigns = -1;

  constructor(
    private readonly job: number,
    private readonly post: Post,
    private readonly now: Clock,
  ) {}

  // The next unit (or listing) starts.
  start(): void {
    this.take();
    this.lastSigns = -1;
  }

  line(unit: number, line: string): void {
    if (unit !== this.unit) this.take();
    this.unit = unit;
    this.current.add(line);
    if (++this.held >= kBatchLines || this.now() - this.sent >= kLineWaitMs) this.flush();
  }

  signs(unit: number, signs: number): void {
    if (signs === this.lastSigns) return;
    const t = this.now();
    if (t - this.signsSent < kSignsWaitMs) return;
    this.signsSent = t;
    this.lastSigns = signs;
    if (t - this.sent >= kLineWaitMs) this.flush();
    this.post({ kind: "signs", job: this.job, unit, signs });
  }

  // Units ended, the answers of any pieces among them with them.
  end(units: number[], listed: number[], answers: Uint8Array | null): void {
    this.take();
    this.ended.push(...units);
    this.listed.push(...listed);
    if (answers !== null) this.answers.push(answers);
  }

  // The lines of the unit being run so far into found.
  private take(): void {
    if (this.current.count === 0) return;
    this.found.push({ unit: this.unit, count: this.current.count, text: this.current.take() });
  }

  get due(): boolean {
    return this.now() - this.sent >= kLineWaitMs;
  }

  flush(): void {
    this.take();
    const { found, ended, listed, answers } = this;
    if (found.length > 0 || ended.length > 0 || listed.length > 0) {
      this.post({ kind: "found", job: this.job, lines: found, ended, listed, answers }, [
        ...found.map((lines) => lines.text.buffer as ArrayBuffer),
        ...answers.map((block) => block.buffer as ArrayBuffer),
      ]);
    }
    this.found = [];
    this.ended = [];
    this.listed = [];
    this.answers = [];
    this.held = 0;
    this.sent = this.now();
  }
}

// The units one after the other. A piece's end is told with its answers,
// which are taken from the engine between units only (never from inside
// one of its calls): the units from the first piece whose answers are not
// yet taken wait for the next take, so that the page hears of the ends in
// the order of the units.
function units(
  engine: Engine,
  post: Post,
  now: Clock,
  { job, settings, workers, units }: Job<"units">,
): void {
  const report = new Report(job, post, now);
  let waiting: number[] = []; // ended units, from the first piece whose answers are not taken
  let listedWaiting: number[] = [];
  const takeAnswers = () => {
    if (waiting.length === 0) return;
    report.end(waiting, listedWaiting, engine.takeAnswers(settings, workers));
    waiting = [];
    listedWaiting = [];
  };
  for (const unit of units) {
    report.start();
    const listedSplit = engine.runUnit(
      settings,
      workers,
      unit,
      (line) => report.line(unit, line),
      (signs) => report.signs(unit, signs),
    );
    if (!listedSplit || waiting.length > 0) {
      waiting.push(unit);
      if (listedSplit) listedWaiting.push(unit);
    } else {
      report.end([unit], [unit], null);
    }
    if (report.due) {
      takeAnswers();
      report.flush();
    }
  }
  takeAnswers();
  report.flush();
}

// Lists a split in pieces from its pieces' answers, its lines told as unit's.
function list(
  engine: Engine,
  post: Post,
  now: Clock,
  { job, settings, workers, split, unit, answers }: Job<"list">,
): void {
  const report = new Report(job, post, now);
  report.start();
  engine.listSplit(
    settings,
    workers,
    split,
    answers,
    (line) => report.line(unit, line),
    (signs) => report.signs(unit, signs),
  );
  report.end([], [unit], null);
  report.flush();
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
        case "list":
          return list(engine, post, now, message);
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
