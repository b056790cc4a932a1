// The engine compiled to WebAssembly (web/engine/, C++; built into numerast-engine.mjs and
// numerast-engine.wasm): what the page's workers call. Every call is synchronous and runs on the
// calling thread, so the page calls the engine only from Web Workers; a run or a table is stopped
// by ending its worker.

// The signs allowed between numbers: one or more of "+-*/", in that order.
export type Signs = string;

export interface Rules {
  exact: boolean; // a value hits only when it equals the target in exact fractions
  leadingMinus: boolean; // expressions with a minus in front are tried (default true)
  signs: Signs; // default "+-*/"
  uncut?: boolean; // the digits left uncut, without a sign, count as an expression too (default false)
}

export interface SolveSettings extends Rules {
  digits: string; // the used digits: 1 to 9 decimal digits (already cut to the count)
  target: number; // a 32-bit signed integer
  fullList: boolean; // only the natural order of each expression
}

export interface TableRequest extends Rules {
  digits: string; // the used digits: 1 to 9 decimal digits
  from: number; // 32-bit signed integers, from <= to
  to: number;
  fullList: boolean;
}

// What a search starts from when nobody has chosen otherwise: the window's first settings, and
// the range of the first table of its targets window; and from how many digits on a run or a
// table is shared among the workers (a shorter one takes a few milliseconds).
export interface EngineDefaults {
  digits: string;
  digitCount: number;
  target: number;
  from: number;
  to: number;
  signs: Signs; // every sign
  parallelDigits: number;
}

// One unit of a run's plan: a whole digit split (pieces 1), or piece of pieces of one; weight is
// its work relative to the plan's other units. index is its place in the plan, the run's order.
export interface PlanUnit {
  index: number;
  split: number;
  piece: number;
  pieces: number;
  weight: number;
}

// One reached target: ways is the number of lines a run for this target lists, line the first.
export interface TargetRow {
  target: number;
  ways: number;
  line: string;
}

// One operation of a line's evaluation. Values are exact fractions in lowest terms ("7", "-22/3"),
// "" once a part divides by 0 in fractions; approx is the 80-bit value in decimals, "" when it is
// the exact value.
export interface LineStep {
  part: string; // the part of the line this operation computes
  left: string; // "0" for the leading minus
  sign: string;
  right: string;
  exact: string;
  approx: string;
}

export interface InputProblem {
  field: "count" | "digits";
  reason: string; // a short sentence, as the window says it
}

// What the Targets view shows beside a table's rows.
export interface TableView {
  logScale: boolean; // the ways span more than two decades: the log scale is the one to start with
  unreached: number[]; // the first targets of the range that no row reaches, ascending
  unreachedTotal: number; // how many targets of the range no row reaches
}

export interface IntConversion {
  value: number;
  valid: boolean;
  end: "whole" | "no-number" | "other" | "too-large";
}

export interface Engine {
  version(): string;
  defaults(): EngineDefaults;
  // The window's reading of a number typed into its target box or digit count ("$1F", "0x64",
  // "+7", ...): the value, whether the window takes it, and where the reading ended (at the end,
  // before any digit, at another character, or on a number too large for 32 bits).
  textToInt(text: string): IntConversion;
  // Why a run cannot start on this digit text and count, as the window says it; null when it can.
  checkInput(digitText: string, count: number): InputProblem | null;
  // The number of digit splits of a run over that many digits (1 to 9).
  splitCount(digitCount: number): number;
  // The plan of a run shared among workers workers (1 to 256): its units in the order the
  // workers take them (the command's threads take them in the same order). For several workers
  // a heavy split is cut into pieces (pieces > 1); the page's workers share no memory, so the
  // answers of a split's pieces pass through the page (takeAnswers) to the worker that lists it
  // (listSplit).
  plan(settings: SolveSettings, workers: number): PlanUnit[];
  // Runs unit index (its place in the plan) of the plan(settings, workers), on this worker's
  // engine: a whole split lists its lines in run order through onLine, and the answer is true;
  // a piece lists nothing (false), and its answers are held by this engine for takeAnswers.
  // onPump gets the lower bar's position (0 to 100, the signs of this split) at the run's
  // pumps: often, so throttle what it posts.
  runUnit(
    settings: SolveSettings,
    workers: number,
    index: number,
    onLine: (line: string) => void,
    onPump: (signs: number) => void,
  ): boolean;
  // The answers of the pieces this engine has run since the last take (of any splits), as an
  // opaque block for listSplit; they are then forgotten here. Empty when it ran none.
  takeAnswers(settings: SolveSettings, workers: number): Uint8Array;
  // Lists split (0 <= split < splitCount) of a run whose plan cut it into pieces, once every
  // piece has ended: answers holds the blocks takeAnswers gave on every worker that ran any of
  // them (blocks may hold other splits' answers too, passed over). The lines as runUnit lists
  // a whole split's.
  listSplit(
    settings: SolveSettings,
    workers: number,
    split: number,
    answers: Uint8Array[],
    onLine: (line: string) => void,
    onPump: (signs: number) => void,
  ): void;
  // Share part of parts (0 <= part < parts) of a target table's work, as an opaque block for
  // joinTable; onProgress gets the fraction of this share done, a few times a second at least.
  tablePart(
    request: TableRequest,
    part: number,
    parts: number,
    onProgress: (fraction: number) => void,
  ): Uint8Array;
  // The table from all the parts of one request: the reached targets of the range, ascending,
  // exactly the rows numerast-solve lists for the same request.
  joinTable(request: TableRequest, parts: Uint8Array[]): TargetRow[];
  // The summary of numerast-solve --summary for this table (without the program's name in front);
  // seconds is the time the table took.
  summary(request: TableRequest, rows: TargetRow[], seconds: number): string;
  // The reached targets nearest to target: itself, the nearest, or two equally near (lower
  // first); [] when nothing is reached.
  nearest(request: TableRequest, target: number): number[];
  // The scale the rows' ways want, and the targets of the range that they do not reach (at most
  // limit of them listed).
  tableView(request: TableRequest, rows: TargetRow[], limit: number): TableView;
  // The rows as numerast-solve --format tsv or json writes them for a table; or as CSV, with the
  // header line "Target,Ways,First line", a field quoted where it needs it, lines ending in CRLF.
  formatRows(request: TableRequest, rows: TargetRow[], format: "tsv" | "json" | "csv"): string;
  // Lines of a run for target as numerast-solve writes them with --format lines or tsv (each
  // with its exact value and "exact" or "approx"), with --brackets minimal when minimal.
  formatLines(lines: string[], target: number, minimal: boolean, format: "lines" | "tsv"): string;
  // The same for lines given in UTF-8, each ended by "\n", and written so (the page keeps a
  // run's lines as bytes, not as strings of its heap).
  formatLineBytes(text: Uint8Array, target: number, minimal: boolean, format: "lines" | "tsv"): Uint8Array;
  // A line's operations, each after those its operands need, from left to right; the last gives
  // the line's value. The parts with the fewest brackets when minimal.
  explainLine(line: string, minimal: boolean): LineStep[];
}

export interface EngineOptions {
  wasmModule?: WebAssembly.Module; // compiled once by the page and posted to each worker
}

export default function createEngine(options?: EngineOptions): Promise<Engine>;
