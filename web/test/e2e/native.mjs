// The native command, whose output the page must match line for line.
import { execFileSync, spawnSync } from "node:child_process";
import { existsSync } from "node:fs";

export const solvePath = process.env.NUMERAST_SOLVE ?? "../build/cli/numerast-solve";
export const sitePath = process.env.NUMERAST_SITE ?? "../build-web/site";

if (!existsSync(solvePath)) throw new Error(`no native command at ${solvePath} (set NUMERAST_SOLVE)`);
if (!existsSync(sitePath)) throw new Error(`no built site at ${sitePath} (set NUMERAST_SITE)`);

export function solve(...args) {
  return execFileSync(solvePath, args, { encoding: "utf8", maxBuffer: 1 << 28 });
}

// What --summary says on stderr.
export function summary(...args) {
  const run = spawnSync(solvePath, ["--summary", ...args], { encoding: "utf8", maxBuffer: 1 << 28 });
  if (run.status !== 0) throw new Error(`numerast-solve --summary ${args.join(" ")}: ${run.stderr}`);
  return run.stderr;
}
