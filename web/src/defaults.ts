// The fields each view starts from: the window's defaults (digits 123456,
// count 6, target 100) and the targets window's range 0..1000 with every rule
// at its usual setting.
import type { SolveFields, TargetsFields } from "./address";

export const fieldDefaults = {
  solve: { count: "6", target: "100", digits: "123456", fullList: false },
  targets: {
    digits: "123456",
    count: "6",
    from: "0",
    to: "1000",
    exact: false,
    noLeadingMinus: false,
    signs: "+-*/",
    fullList: false,
  },
} satisfies { solve: SolveFields; targets: TargetsFields };
