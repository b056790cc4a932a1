// How busy each of the page's workers is during one run, so that a page /
// native figure taken on a shared machine can be judged: the CPU time of
// each worker thread of headless Chromium (from /proc, sampled every 10 ms
// while the run lasts), beside the run's wall time.
//   node bench/worker-busy.mjs SITE [DIGITS TARGET [RUNS]]   (Linux only)
import { readdirSync, readFileSync } from "node:fs";
import { openSite, newPage, ready } from "../test/e2e/browser.mjs";

const [site, digits = "123456789", target = "0", runsText = "1"] = process.argv.slice(2);
const tick = 100; // clock ticks a second (USER_HZ)

const read = (path) => {
  try {
    return readFileSync(path, "utf8");
  } catch {
    return "";
  }
};
// The processes below pid, pid among them.
function family(pid) {
  const parents = new Map();
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    const stat = read(`/proc/${name}/stat`);
    const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
    parents.set(Number(name), Number(fields[1]));
  }
  const mine = new Set([pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const [child, parent] of parents)
      if (mine.has(parent) && !mine.has(child)) grown = mine.add(child) !== null;
  }
  return [...mine];
}
// CPU seconds of every worker thread of those processes, by "pid/tid".
function workerTimes(pids) {
  const times = new Map();
  for (const pid of pids) {
    let tasks = [];
    try {
      tasks = readdirSync(`/proc/${pid}/task`);
    } catch {
      continue;
    }
    for (const tid of tasks) {
      const stat = read(`/proc/${pid}/task/${tid}/stat`);
      const name = stat.slice(stat.indexOf("(") + 1, stat.lastIndexOf(")"));
      if (!/DedicatedWorker/.test(name)) continue;
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      times.set(`${pid}/${tid}`, (Number(fields[11]) + Number(fields[12])) / tick);
    }
  }
  return times;
}

const server = await openSite(site);
try {
  const { page } = await newPage(server);
  const pids = () => family(server.browser.process().pid);
  for (let run = 0; run < Number(runsText); ++run) {
    await page.goto(`${server.origin}/index.html?digits=${digits}&count=${digits.length}&target=${target}`);
    await ready(page);
    await new Promise((done) => setTimeout(done, 500)); // the workers' engines
    const family0 = pids();
    const before = workerTimes(family0);
    const last = new Map(before);
    const sampler = setInterval(() => {
      for (const [key, value] of workerTimes(family0)) last.set(key, value);
    }, 10);
    await page.click("#run");
    await page.waitForFunction(() => !window.numerast.solving(), { timeout: 600000, polling: 20 });
    clearInterval(sampler);
    const whole = await page.evaluate(
      () =>
        (performance.getEntriesByName("run-end")[0].startTime -
          performance.getEntriesByName("run-start")[0].startTime) /
        1000,
    );
    const busy = [...last]
      .map(([key, value]) => value - (before.get(key) ?? 0))
      .filter((seconds) => seconds > 0.02)
      .sort((a, b) => b - a);
    const sum = busy.reduce((a, b) => a + b, 0);
    console.log(
      `${digits} ${target}: whole run ${whole.toFixed(3)} s; workers busy ${busy
        .map((s) => s.toFixed(2))
        .join(
          " + ",
        )} = ${sum.toFixed(2)} s of CPU; load ${read("/proc/loadavg").split(" ").slice(0, 3).join(" ")}`,
    );
  }
} finally {
  await server.close();
}
