// A stand-in for the engine in the unit tests: the window's reading of
// integers, its refusals, and splits and tables with made-up lines, enough
// to drive the page's own code without WebAssembly.
import type {
  Engine,
  InputProblem,
  IntConversion,
  PlanUnit,
  SolveSettings,
  TableRequest,
  TargetRow,
} from "../src/engine";
import { decodeLines } from "../src/line-bytes";

export function textToInt(text: string): IntConversion {
  const result = (value: number, valid: boolean, end: IntConversion["end"]) => ({
    value: value | 0,
    valid,
    end,
  });
  let i = 0;
  while (text[i] === " ") ++i;
  let hex = false;
  let negative = false;
  if (text[i] === "$" || text[i] === "x" || text[i] === "X") {
    hex = true;
    ++i;
  } else if (text[i] === "0" && (text[i + 1] === "x" || text[i + 1] === "X")) {
    hex = true;
    i += 2;
  } else if (text[i] === "+" || text[i] === "-") {
    negative = text[i] === "-";
    ++i;
  }
  const most = hex ? 0xffffffff : negative ? 2147483648 : 2147483647;
  const first = i;
  let value = 0;
  for (; i < text.length; ++i) {
    const d = hex ? parseInt(text[i], 16) : /[0-9]/.test(text[i]) ? Number(text[i]) : NaN;
    if (Number.isNaN(d) || (hex && !/[0-9a-fA-F]/.test(text[i])))
      return result(value, false, i === first ? "no-number" : value <= most ? "other" : "too-large");
    if (hex ? value > 0x0fffffff : value > 214748364) return result(value, false, "too-large");
    value = hex ? value * 16 + d : value * 10 + d;
    value = value >>> 0;
  }
  if (i === first) return result(0, false, "no-number");
  const fits = value <= most;
  return result(negative ? -value : value, fits, fits ? "whole" : "too-large");
}

export function checkInput(digits: string, count: number): InputProblem | null {
  if (count < 1 || count > 9) return { field: "count", reason: "Use 1 to 9 digits." };
  if (digits.length === 0) return { field: "digits", reason: "Type the digits to use." };
  if (digits.length < count) return { field: "digits", reason: `Type at least ${count} digits.` };
  if (!/^[0-9]*$/.test(digits.slice(0, count)))
    return { field: "digits", reason: "Use only the digits 0 to 9." };
  return null;
}

// Split mask lists (mask % 3) lines "mask.i", and reports its signs 0, 50.
export function fakeLines(mask: number): string[] {
  return Array.from({ length: mask % 3 }, (_, i) => `${mask}.${i}`);
}

// Not the real engine's 7, so that a copy of that in the page shows.
export const fakeParallelDigits = 5;

// The plan: whole splits weighing 1 + (mask % 5); for several workers the
// heaviest units first, then the rest in the run's order (not the real
// engine's hand-out, which the page must not copy either).
export function fakePlan(settings: SolveSettings, workers: number): PlanUnit[] {
  const splits = 2 ** (settings.digits.length - 1);
  const units = Array.from({ length: splits }, (_, m) => ({
    index: m,
    split: m,
    piece: 0,
    pieces: 1,
    weight: 1 + (m % 5),
  }));
  if (workers <= 1) return units;
  const heaviest = Math.max(...units.map((u) => u.weight));
  return [...units.filter((u) => u.weight === heaviest), ...units.filter((u) => u.weight !== heaviest)];
}

// Targets divisible by 3 are reached, in (target % 7) + 1 ways.
export function fakeRows(from: number, to: number): TargetRow[] {
  const rows: TargetRow[] = [];
  for (let t = from; t <= to; ++t) {
    if (t % 3 === 0) rows.push({ target: t, ways: (Math.abs(t) % 7) + 1, line: `(${t})` });
  }
  return rows;
}

export const fakeEngine: Engine = {
  version: () => "fake",
  // Not the real engine's defaults, so that a copy of those in the page shows.
  defaults: () => ({
    digits: "24680",
    digitCount: 4,
    target: -12,
    from: -50,
    to: 250,
    signs: "+*",
    parallelDigits: fakeParallelDigits,
  }),
  textToInt,
  checkInput,
  splitCount: (digits) => 2 ** (digits - 1),
  plan: fakePlan,
  runUnit(_settings: SolveSettings, _workers, index, onLine, onPump) {
    onPump(0);
    for (const line of fakeLines(index)) onLine(line);
    onPump(50);
    return true;
  },
  takeAnswers: () => new Uint8Array(0),
  listSplit() {
    throw new Error("the fake plan has no pieces");
  },
  tablePart(request: TableRequest, part, parts, onProgress) {
    onProgress(1);
    return new Uint8Array([part, parts]);
  },
  joinTable: (request, parts) => {
    if (parts.length === 0) throw new Error("no parts");
    return fakeRows(request.from, request.to);
  },
  summary: (_request, rows, seconds) => `${rows.length} targets, ${seconds.toFixed(3)} s`,
  nearest: (_request, target) => [target - (((target % 3) + 3) % 3)],
  tableView: () => ({ logScale: false, unreached: [], unreachedTotal: 0 }),
  formatRows: (_request, rows, format) =>
    (format === "csv" ? "Target,Ways,First line\r\n" : "") +
    rows.map((r) => (format === "tsv" ? `${r.target}\t${r.ways}\t${r.line}` : JSON.stringify(r))).join("\n") +
    "\n",
  formatLines: (lines, _target, minimal, format) =>
    lines
      .map(
        (line) =>
          (minimal ? line.replace(/[()]/g, "") : line) + (format === "tsv" ? "\t1\texact" : "") + "\n",
      )
      .join(""),
  formatLineBytes(text, target, minimal, format) {
    return new TextEncoder().encode(this.formatLines(decodeLines(text), target, minimal, format));
  },
  explainLine: (line) => [{ part: line, left: "0", sign: "+", right: "1", exact: "1", approx: "" }],
};

// The fake plan with the first two splits each cut into three pieces for
// several workers (a split's pieces in a row, where the fake plan has that
// split): a piece lists nothing and its answers are two bytes per piece,
// [split, piece, ...]; listSplit refuses answers that are not each piece of
// the split once.
export function fakePiecesPlan(settings: SolveSettings, workers: number): PlanUnit[] {
  const whole = fakePlan(settings, workers);
  if (workers <= 1) return whole;
  const cut = (split: number) => split <= 1;
  const bySplit: PlanUnit[][] = [];
  let index = 0;
  for (let split = 0; split < whole.length; ++split) {
    const weight = 1 + (split % 5);
    const pieces = cut(split) ? 3 : 1;
    bySplit[split] = Array.from({ length: pieces }, (_, piece) => ({
      index: index++,
      split,
      piece,
      pieces,
      weight: weight / pieces,
    }));
  }
  return whole.flatMap((unit) => bySplit[unit.split]);
}

export function fakePiecesEngine(): Engine {
  let held: number[] = [];
  const unitOf = (settings: SolveSettings, workers: number, index: number) => {
    const unit = fakePiecesPlan(settings, workers).find((u) => u.index === index);
    if (!unit) throw new Error("no such unit");
    return unit;
  };
  return {
    ...fakeEngine,
    plan: fakePiecesPlan,
    runUnit(settings, workers, index, onLine, onPump) {
      const unit = unitOf(settings, workers, index);
      if (unit.pieces === 1) return fakeEngine.runUnit(settings, workers, unit.split, onLine, onPump);
      onPump(10);
      held.push(unit.split, unit.piece);
      return false;
    },
    takeAnswers() {
      const block = new Uint8Array(held);
      held = [];
      return block;
    },
    listSplit(_settings, _workers, split, answers, onLine, onPump) {
      const pieces = answers
        .flatMap((block) =>
          Array.from({ length: block.length / 2 }, (_, i) => [block[2 * i], block[2 * i + 1]]),
        )
        .filter(([s]) => s === split)
        .map(([, piece]) => piece)
        .sort();
      if (pieces.join() !== "0,1,2") throw new Error(`answers of pieces ${pieces.join()} of split ${split}`);
      onPump(0);
      for (const line of fakeLines(split)) onLine(line);
      onPump(50);
    },
  };
}
