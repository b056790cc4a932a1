// The state of either view in the page's address, and back. A link's values
// go into the fields as if typed; a value the page cannot take is refused
// with its reason, as typed input is, and a link with such a value does not
// start a run.
import type { Engine } from "./engine";
import type { RuleFields } from "./rule-boxes";

export type View = "solve" | "targets";

export interface SolveFields extends RuleFields {
  count: string;
  target: string;
  digits: string;
  fullList: boolean;
  minimal: boolean; // lines shown with the fewest brackets (brackets=minimal)
}

export interface TargetsFields extends RuleFields {
  digits: string;
  count: string;
  from: string;
  to: string;
  fullList: boolean;
  minimal: boolean;
}

export type SolveField = keyof SolveFields;
export type TargetsField = keyof TargetsFields;

export interface FieldProblem {
  field: SolveField | TargetsField | "view" | "run";
  reason: string;
}

export interface AddressState {
  view: View;
  solve: SolveFields;
  targets: TargetsFields;
  run: boolean;
  problems: FieldProblem[];
}

export const allSigns = "+-*/";
// Every sign a link may name: ^ (powers) only with exact values.
export const knownSigns = "+-*/^";
// Longer values are not put into a field: nothing the page can run needs them.
export const maxValueLength = 100;

export const reasons = {
  tooLong: `Use at most ${maxValueLength} characters.`,
  wholeNumber: "Type a whole number from -2147483648 to 2147483647.",
  flag: "Use 1 (on) or 0 (off).",
  signs: "Use only the signs + - * / ^.",
  powerNeedsExact: "^ needs Exact: a fractional power has no value every computer rounds alike.",
  noSign: "Allow at least one sign.",
  range: "The last target must not be below the first.",
  view: "Use view=solve or view=targets.",
  brackets: "Use brackets=minimal or brackets=full.",
} as const;

type Reader = Pick<Engine, "textToInt" | "checkInput">;

const solveKeys: Record<SolveField, string> = {
  count: "count",
  target: "target",
  digits: "digits",
  fullList: "full",
  exact: "exact",
  noLeadingMinus: "nolead",
  signs: "signs",
  uncut: "uncut",
  minimal: "brackets",
};

const targetsKeys: Record<TargetsField, string> = {
  digits: "digits",
  count: "count",
  from: "from",
  to: "to",
  exact: "exact",
  noLeadingMinus: "nolead",
  signs: "signs",
  uncut: "uncut",
  fullList: "full",
  minimal: "brackets",
};

// The allowed signs of a text, in their usual order; null when it holds
// anything else or nothing.
export function readSigns(text: string): string | null {
  if (text.length === 0) return null;
  for (const c of text) if (!knownSigns.includes(c)) return null;
  return [...knownSigns].filter((c) => text.includes(c)).join("");
}

function readFlag(text: string): boolean | null {
  if (text === "1" || text === "true" || text === "on" || text === "") return true;
  if (text === "0" || text === "false" || text === "off") return false;
  return null;
}

export function readAddress(
  search: string,
  defaults: { solve: SolveFields; targets: TargetsFields },
  engine: Reader,
): AddressState {
  let params: URLSearchParams;
  try {
    params = new URLSearchParams(search);
  } catch {
    params = new URLSearchParams();
  }
  const problems: FieldProblem[] = [];
  const viewText = params.get("view");
  let view: View = "solve";
  if (viewText === "targets" || viewText === "solve") view = viewText;
  else if (viewText !== null) problems.push({ field: "view", reason: reasons.view });

  const solve = { ...defaults.solve };
  const targets = { ...defaults.targets };
  const fields = (view === "solve" ? solve : targets) as Record<string, string | boolean>;
  const keys = (view === "solve" ? solveKeys : targetsKeys) as Record<string, string>;

  for (const [field, key] of Object.entries(keys)) {
    const text = params.get(key);
    if (text === null) continue;
    const problem = (reason: string) => problems.push({ field: field as FieldProblem["field"], reason });
    if (text.length > maxValueLength) {
      problem(reasons.tooLong);
      continue;
    }
    if (field === "minimal") {
      if (text === "minimal" || text === "full") fields[field] = text === "minimal";
      else problem(reasons.brackets);
      continue;
    }
    if (typeof fields[field] === "boolean") {
      const flag = readFlag(text);
      if (flag === null) problem(reasons.flag);
      else fields[field] = flag;
      continue;
    }
    if (field === "signs") {
      const signs = readSigns(text);
      if (signs === null) problem(text.length === 0 ? reasons.noSign : reasons.signs);
      else fields[field] = signs;
      continue;
    }
    fields[field] = text;
    if (field === "count") {
      const count = engine.textToInt(text);
      if (!count.valid || count.value < 1) {
        const why = engine.checkInput("", 0);
        problem(why ? why.reason : reasons.wholeNumber);
      }
    } else if (field === "target" || field === "from" || field === "to") {
      if (!engine.textToInt(text).valid) problem(reasons.wholeNumber);
    }
  }
  const runText = params.get("run");
  const runFlag = runText === null ? false : readFlag(runText);
  if (runFlag === null) problems.push({ field: "run", reason: reasons.flag });
  const run = runFlag === true && problems.length === 0;
  return { view, solve, targets, run, problems };
}

export function writeAddress(view: View, fields: SolveFields | TargetsFields): string {
  const params = new URLSearchParams();
  if (view === "targets") params.set("view", "targets");
  const keys = (view === "solve" ? solveKeys : targetsKeys) as Record<string, string>;
  const values = fields as unknown as Record<string, string | boolean>;
  for (const [field, key] of Object.entries(keys)) {
    const value = values[field];
    if (field === "minimal") {
      if (value) params.set(key, "minimal");
    } else if (view === "solve" && field === "signs" && value === allSigns) {
      // Every sign: the usual rule, left out of the Solve view's links.
    } else if (typeof value === "boolean") {
      if (value) params.set(key, "1");
    } else {
      params.set(key, value);
    }
  }
  return "?" + params.toString();
}
