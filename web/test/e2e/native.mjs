// The native command, whose output the page must match line for line.
import { execFileSync } from "node:child_process";
import { existsSync } from "node:fs";

export const solvePath = process.env.NUMERAST_SOLVE ?? "../build/cli/numerast-solve";
export const sitePath = process.env.NUMERAST_SITE ?? "../build-web/site";

if (!existsSync(solvePath)) throw new Error(`no native command at ${solvePath} (set NUMERAST_SOLVE)`);
if (!existsSync(sitePath)) throw new Error(`no built site at ${sitePath} (set NUMERAST_SITE)`);

export function solve(...args) {
  return execFileSync(solvePath, args, { encoding: "utf8", maxBuffer: 1 << 28 });
}

// What --summary says on stderr, without the program's name and the time.
export function summary(...args) {
  const out = execFileSync(solvePath, ["--summary", ...args], {
    encoding: "utf8",
    maxBuffer: 1 << 28,
    stdio: ["ignore", "ignore", "pipe"],
  });
  return out;
}
