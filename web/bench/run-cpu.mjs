// The CPU time a page run takes, thread by thread, from a Chromium trace:
// steadier than wall-clock times on a busy machine. For RUNS page loads, one
// run of `123456789 TARGET` each, as bench.mjs does it (after the page has
// settled for SETTLE ms): the page's thread, each worker, and the run's wall
// time. (Only for runs of a second or so: a table of several seconds lost
// most of its workers' tasks from the trace.)
//   node bench/run-cpu.mjs SITE [TARGET] [RUNS] [SETTLE]
import { readFileSync } from "node:fs";
import { newPage, openSite, ready } from "../test/e2e/browser.mjs";

const [site, target = "100", runsText = "3", settleText = "300"] = process.argv.slice(2);
const server = await openSite(site);
const categories = [
  "toplevel",
  "disabled-by-default-devtools.timeline",
  "devtools.timeline",
  "blink.user_timing",
];
try {
  const { page } = await newPage(server);
  for (let run = 0; run < Number(runsText); ++run) {
    await page.goto(`${server.origin}/index.html?digits=123456789&count=9&target=${target}`);
    await ready(page);
    await new Promise((done) => setTimeout(done, Number(settleText)));
    await page.tracing.start({ categories });
    await page.click("#run");
    await page.waitForFunction(() => !window.numerast.solving(), { timeout: 300000, polling: 20 });
    const wall = await page.evaluate(
      () =>
        performance.getEntriesByName("run-end")[0].startTime -
        performance.getEntriesByName("run-start")[0].startTime,
    );
    const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8"));
    const events = trace.traceEvents ?? trace;
    const names = new Map();
    for (const e of events)
      if (e.ph === "M" && e.name === "thread_name") names.set(`${e.pid}:${e.tid}`, e.args.name);
    const cpu = new Map();
    for (const e of events) {
      if (e.ph !== "X" || e.name !== "ThreadControllerImpl::RunTask" || !e.tdur) continue;
      const key = `${e.pid}:${e.tid}`;
      cpu.set(key, (cpu.get(key) ?? 0) + e.tdur / 1000);
    }
    let main = 0;
    const workers = [];
    for (const [key, ms] of cpu) {
      const name = names.get(key) ?? "";
      if (name === "CrRendererMain") main += ms;
      else if (/Worker/.test(name) && !/Pool|Service/.test(name)) workers.push(ms);
    }
    console.log(
      `123456789 ${target}: wall ${wall.toFixed(0)} ms; CPU: page thread ${main.toFixed(0)} ms, workers ${workers
        .map((w) => w.toFixed(0))
        .join(" + ")} ms`,
    );
  }
} finally {
  await server.close();
}
console.log(`(load ${readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ")})`);
