// The page's engine on one thread under node against the native command on
// one thread, to tell the engine's own speed from the page's overheads:
//   node bench/engine-thread.mjs ENGINE_DIR NUMERAST_SOLVE [RUNS]
// ENGINE_DIR holds numerast-engine.mjs and .wasm. Prints, best of RUNS: the
// module's compile and instantiation, then for each case the wasm engine's
// time (wall and the process's CPU time) against numerast-solve --threads 1
// (wall and user time).
import { spawnSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { pathToFileURL } from "node:url";
import { printTable } from "./table.mjs";

const [engineDir, solvePath, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 3);
const { default: createEngine } = await import(pathToFileURL(join(engineDir, "numerast-engine.mjs")).href);
const bytes = readFileSync(join(engineDir, "numerast-engine.wasm"));

// Wall and CPU seconds of f, best of the runs (by wall time).
async function timed(f) {
  let best = { wall: Infinity, cpu: Infinity };
  for (let i = 0; i < runs; ++i) {
    const cpu0 = process.cpuUsage();
    const t0 = process.hrtime.bigint();
    await f();
    const wall = Number(process.hrtime.bigint() - t0) / 1e9;
    const used = process.cpuUsage(cpu0);
    const cpu = (used.user + used.system) / 1e6;
    if (wall < best.wall) best = { wall, cpu };
  }
  return best;
}

// numerast-solve --threads 1 ARGS: wall and user seconds, best by wall.
function native(args) {
  let best = { wall: Infinity, cpu: Infinity };
  for (let i = 0; i < runs; ++i) {
    const { stderr } = spawnSync("/usr/bin/time", ["-f", "%e %U", solvePath, "--threads", "1", ...args], {
      encoding: "utf8",
      stdio: ["ignore", "ignore", "pipe"],
    });
    const [wall, cpu] = stderr.trim().split("\n").at(-1).split(" ").map(Number);
    if (wall < best.wall) best = { wall, cpu };
  }
  return best;
}

let wasmModule;
const compile = await timed(async () => {
  wasmModule = await WebAssembly.compile(bytes);
});
let engine;
const instantiate = await timed(async () => {
  engine = await createEngine({ wasmModule });
});

const rules = { exact: false, leadingMinus: true, signs: "+-*/", fullList: false };
const solve = (digits, target) => () => {
  const settings = { ...rules, digits, target };
  let lines = 0;
  for (const unit of engine.plan(settings, 1)) {
    engine.runUnit(
      settings,
      1,
      unit.index,
      () => ++lines,
      () => {},
    );
  }
  return lines;
};
const table = (digits, from, to) => () => {
  const request = { ...rules, digits, from, to };
  const part = engine.tablePart(request, 0, 1, () => {});
  return engine.joinTable(request, [part]).length;
};

const rows = [];
const s = (x) => `${x.toFixed(3)} s`;
rows.push(["compile the module", s(compile.wall), "", "", ""]);
rows.push(["instantiate it", s(instantiate.wall), "", "", ""]);
const cases = [
  ["123456789 100", solve("123456789", 100), ["123456789", "100"]],
  ["-- 123456789 0..11111", table("123456789", 0, 11111), ["--", "123456789", "0..11111"]],
  ["123456789 0", solve("123456789", 0), ["123456789", "0"]],
];
const only = process.env.CASES ? process.env.CASES.split(",") : null;
for (const [name, run, args] of cases) {
  if (only && !only.some((c) => name.includes(c))) continue;
  const wasm = await timed(run);
  const nat = native(args);
  rows.push([
    name,
    `${s(wasm.wall)} (cpu ${s(wasm.cpu)})`,
    `${s(nat.wall)} (user ${s(nat.cpu)})`,
    `${(wasm.wall / nat.wall).toFixed(2)}x`,
    `${(wasm.cpu / nat.cpu).toFixed(2)}x`,
  ]);
}
printTable(rows, ["one thread", "wasm engine (node)", "numerast-solve --threads 1", "wall", "cpu"]);
console.log(
  `(best of ${runs}; ${new Date().toISOString()}; load ${readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ")})`,
);
