// The page shows its form before the engine has loaded. Whatever was typed
// or ticked in that time is kept when the views fill their fields.
import type { SolveFields, TargetsFields } from "./address";

const solveIds: Record<Exclude<keyof SolveFields, "signs">, string> = {
  count: "count",
  target: "target",
  digits: "digits",
  fullList: "full-list",
  exact: "s-exact",
  noLeadingMinus: "s-nolead",
  uncut: "s-uncut",
  minimal: "minimal",
};

const targetsIds: Record<Exclude<keyof TargetsFields, "signs">, string> = {
  digits: "t-digits",
  count: "t-count",
  from: "t-from",
  to: "t-to",
  exact: "t-exact",
  noLeadingMinus: "t-nolead",
  uncut: "t-uncut",
  fullList: "t-full-list",
  minimal: "t-minimal",
};

function keepTyped<T extends object>(fields: T, ids: Partial<Record<keyof T, string>>): T {
  const kept = { ...fields } as Record<string, string | boolean>;
  for (const [field, id] of Object.entries(ids) as [string, string][]) {
    const input = document.getElementById(id) as HTMLInputElement | null;
    if (!input) continue;
    if (input.type === "checkbox") {
      if (input.checked !== input.defaultChecked) kept[field] = input.checked;
    } else if (input.value !== input.defaultValue) {
      kept[field] = input.value;
    }
  }
  return kept as T;
}

export function solveTypedEarly(fields: SolveFields): SolveFields {
  return keepTyped(fields, solveIds);
}

export function targetsTypedEarly(fields: TargetsFields): TargetsFields {
  return keepTyped(fields, targetsIds);
}
