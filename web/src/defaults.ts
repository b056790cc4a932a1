// The fields each view starts from: the engine's defaults (the window's first
// digits, count and target, and the targets window's first range and signs)
// with every rule at its usual setting.
import type { Engine } from "./engine";
import type { SolveFields, TargetsFields } from "./address";
import type { RuleFields } from "./rule-boxes";

export interface FieldDefaults {
  solve: SolveFields;
  targets: TargetsFields;
}

export function fieldDefaults(engine: Pick<Engine, "defaults">): FieldDefaults {
  const { digits, digitCount, target, from, to, signs } = engine.defaults();
  return {
    solve: {
      count: String(digitCount),
      target: String(target),
      digits,
      fullList: false,
      ...usualRules(signs),
      minimal: false,
    },
    targets: {
      digits,
      count: String(digitCount),
      from: String(from),
      to: String(to),
      ...usualRules(signs),
      fullList: false,
      minimal: false,
    },
  };
}

function usualRules(signs: string): RuleFields {
  return { exact: false, noLeadingMinus: false, signs, uncut: false };
}

// The most digits a run takes, as the engine's input check says.
export function mostDigits(engine: Pick<Engine, "checkInput">): number {
  let most = 1;
  while (most < 64 && engine.checkInput("1".repeat(most + 1), most + 1) === null) ++most;
  return most;
}
