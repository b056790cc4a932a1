// How the page's thread fares while it works: the longest task on it while
// the whole 32-bit range of 12345678 and of 123456789 is computed and drawn
// (and sorted, and saved as CSV) and during nine-digit runs, how soon Stop gives back Run at any moment,
// and the renderer's memory over many runs. Rows of [what, figure, goal, met].
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { printTable } from "./table.mjs";
import { longestTask as longest, newPage, openSite, ready, watchTasks } from "../test/e2e/browser.mjs";

const wholeRange = "from=-2147483648&to=2147483647";

// The tasks of the page's thread while `work` runs, from a trace of the
// browser: the longest in wall time and the most thread (CPU) time one took.
// On a loaded machine a task's wall time is mostly time the thread waited
// for a core; its thread time is what the page asked of it.
async function tracedTasks(page, origin, work) {
  await page.tracing.start({ categories: ["toplevel", "devtools.timeline"] });
  let trace;
  try {
    await work();
  } finally {
    trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8")).traceEvents;
  }
  const pids = new Set(
    trace
      .filter((e) => e.name === "FunctionCall" && String(e.args?.data?.url ?? "").startsWith(origin))
      .map((e) => e.pid),
  );
  const main = new Set(
    trace
      .filter((e) => e.name === "thread_name" && e.args?.name === "CrRendererMain" && pids.has(e.pid))
      .map((e) => `${e.pid}:${e.tid}`),
  );
  const tasks = trace.filter(
    (e) =>
      e.name === "ThreadControllerImpl::RunTask" &&
      main.has(`${e.pid}:${e.tid}`) &&
      typeof e.dur === "number",
  );
  // With NUMERAST_TASKS set: what the task with the most thread time did,
  // and the longest (the events of over 2 ms within them).
  const describe = (what, most) => {
    const inside = trace.filter(
      (e) =>
        `${e.pid}:${e.tid}` === `${most.pid}:${most.tid}` &&
        e.ph === "X" &&
        e !== most &&
        e.ts >= most.ts &&
        e.ts <= most.ts + most.dur &&
        e.dur >= 2000,
    );
    console.log(
      `${what}: ${(most.tdur / 1000).toFixed(1)} ms of thread in ${(most.dur / 1000).toFixed(1)} ms:`,
      inside
        .slice(0, 12)
        .map(
          (e) =>
            `${e.name}${e.args?.data?.functionName ? ` ${e.args.data.functionName}` : ""} ${(e.dur / 1000).toFixed(1)}`,
        )
        .join("; "),
    );
  };
  if (process.env.NUMERAST_TASKS && tasks.length > 0) {
    describe(
      "most thread time",
      tasks.reduce((a, e) => ((a.tdur ?? 0) >= (e.tdur ?? 0) ? a : e)),
    );
    describe(
      "longest",
      tasks.reduce((a, e) => (a.dur >= e.dur ? a : e)),
    );
  }
  // The longest by wall time, and how much of it was the thread's own time.
  const longest = tasks.reduce((a, e) => (a && a.dur >= e.dur ? a : e), null);
  return {
    wall: longest ? longest.dur / 1000 : 0,
    wallCpu: longest ? (longest.tdur ?? 0) / 1000 : 0,
    cpu: Math.max(0, ...tasks.map((e) => (e.tdur ?? 0) / 1000)),
  };
}

// A table over the whole range: the longest task until it is drawn, and the
// time; then the longest task while its rows are sorted by ways.
async function wideTable(site, digits) {
  const { page } = await newPage(site);
  await watchTasks(page);
  await page.goto(
    `${site.origin}/index.html?view=targets&digits=${digits}&count=${digits.length}&${wholeRange}`,
  );
  await ready(page);
  const drawn = await tracedTasks(page, site.origin, async () => {
    await page.click("#compute");
    await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
      timeout: 600000,
      polling: 50,
    });
    await new Promise((done) => setTimeout(done, 300)); // the chart's frame
  });
  const figures = await page.evaluate(() => ({
    seconds:
      (performance.getEntriesByName("table-end")[0].startTime -
        performance.getEntriesByName("table-start")[0].startTime) /
      1000,
    rows: window.numerast.tableRows(),
    tasks: window.longTasks.map(([at, ms]) => `${at.toFixed(0)}:${ms.toFixed(0)}`).join(" "),
    start: performance.getEntriesByName("table-start")[0].startTime,
  }));
  figures.longest = await longest(page, "table-start");
  figures.cpu = drawn.cpu;
  figures.wallCpu = drawn.wallCpu;
  // Sorted by ways, then by first line (strings), then saved as CSV in that order.
  const sorted = await sortBy(page, site, "ways", "sort-click");
  figures.sortLongest = sorted.longest;
  figures.sortCpu = sorted.cpu;
  figures.sortWallCpu = sorted.wallCpu;
  const byLine = await sortBy(page, site, "line", "line-click");
  figures.lineLongest = byLine.longest;
  figures.lineCpu = byLine.cpu;
  figures.lineWallCpu = byLine.wallCpu;
  const saved = await tracedTasks(page, site.origin, async () => {
    await page.evaluate(() => performance.mark("save-click"));
    await page.click("#save-csv");
    await page.waitForFunction(() => !document.getElementById("save-csv").disabled, {
      timeout: 600000,
      polling: 50,
    });
  });
  figures.saveLongest = await longest(page, "save-click");
  figures.saveCpu = saved.cpu;
  figures.saveWallCpu = saved.wallCpu;
  await page.close();
  return figures;
}

// A click on the table's column header `key`, traced until the table is
// sorted: the longest task from the mark `mark` on, and the thread's time.
async function sortBy(page, site, key, mark) {
  const traced = await tracedTasks(page, site.origin, async () => {
    await page.evaluate((mark) => {
      performance.clearMarks("table-sorted");
      performance.mark(mark);
    }, mark);
    await page.click(`#table .head button[data-key="${key}"]`);
    await page.waitForFunction(() => performance.getEntriesByName("table-sorted").length > 0, {
      timeout: 600000,
      polling: 50,
    });
  });
  return { longest: await longest(page, mark), cpu: traced.cpu, wallCpu: traced.wallCpu };
}

// Clicks the view's button while it reads Stop, after `after` ms; the time
// until it reads its idle caption again (NaN when the run had ended first).
async function stopAfter(page, id, after) {
  await new Promise((done) => setTimeout(done, after));
  return page.evaluate((id) => {
    const button = document.getElementById(id);
    if (button.textContent !== "Stop") return NaN;
    const t0 = performance.now();
    button.click();
    return button.textContent !== "Stop" ? performance.now() - t0 : NaN;
  }, id);
}

async function stopTimes(site) {
  const times = [];
  const { page } = await newPage(site);
  for (const [query, id] of [
    [`view=targets&digits=123456789&count=9&${wholeRange}`, "compute"],
    [`view=targets&digits=12345678&count=8&${wholeRange}`, "compute"],
    ["digits=123456789&count=9&target=0", "run"],
  ]) {
    for (const after of [100, 700, 1500]) {
      await page.goto(`${site.origin}/index.html?${query}`);
      await ready(page);
      await page.click(`#${id}`);
      // The task that answers the click is measured by the page itself, and
      // the time from the click to the next frame with the new caption.
      const ms = await stopAfter(page, id, after);
      if (!Number.isNaN(ms)) times.push(ms);
    }
  }
  await page.close();
  return Math.max(...times);
}

async function nineDigitRuns(site) {
  const { page } = await newPage(site);
  await watchTasks(page);
  let worst = 0;
  let cpu = 0;
  let wallCpu = 0;
  let traceWall = 0;
  for (const target of [100, 0]) {
    await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=${target}`);
    await ready(page);
    await new Promise((done) => setTimeout(done, 300)); // the workers' engines
    await page.evaluate(() => (window.longTasks = []));
    const traced = await tracedTasks(page, site.origin, async () => {
      await page.click("#run");
      await page.waitForFunction(() => !window.numerast.solving(), { timeout: 300000, polling: 50 });
    });
    worst = Math.max(worst, await longest(page));
    cpu = Math.max(cpu, traced.cpu);
    if (traced.wall > traceWall) [traceWall, wallCpu] = [traced.wall, traced.wallCpu];
  }
  await page.close();
  return { worst, cpu, wallCpu };
}

// The renderer's resident memory: the sum over this browser's renderer
// processes (its workers run in them), in MB.
function rendererRss(browser) {
  const pid = browser.process()?.pid;
  if (!pid) return NaN;
  const out = execFileSync("ps", ["-o", "pid=,ppid=,rss=,args=", "-A"], { encoding: "utf8" });
  const procs = out
    .split("\n")
    .filter((line) => line.trim())
    .map((line) => {
      const [p, parent, rss, ...args] = line.trim().split(/\s+/);
      return { pid: Number(p), parent: Number(parent), rss: Number(rss), args: args.join(" ") };
    });
  const parentOf = new Map(procs.map((p) => [p.pid, p.parent]));
  const ours = (p) => {
    for (let at = p.pid, hops = 0; at > 1 && hops < 10; at = parentOf.get(at) ?? 0, ++hops)
      if (at === pid) return true;
    return false;
  };
  const kb = procs
    .filter((p) => p.args.includes("--type=renderer") && ours(p))
    .reduce((sum, p) => sum + p.rss, 0);
  return kb / 1024;
}

// The renderer's memory after the first run and after the last: as it is
// half a second after the run (the goal's reading), and once the page's
// garbage is collected (what the page keeps, apart from when its collector
// happens to run); with the room the page's JavaScript heap holds then (what
// grew, run after run, while the page kept its runs' lines as strings).
export async function memory(site, runs) {
  const { page } = await newPage(site);
  await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=100`);
  await ready(page);
  const cdp = await page.target().createCDPSession();
  const run = async () => {
    // The run's end by its mark: on a busy machine the run (0.7 s) may be
    // over before a poll for "running" gets its first answer.
    await page.evaluate(() => performance.clearMarks("run-end"));
    await page.click("#run");
    await page.waitForFunction(
      () => performance.getEntriesByName("run-end").length > 0 && !window.numerast.solving(),
      { timeout: 300000, polling: 20 },
    );
  };
  // As it is half a second after the run; the least over the next 30 s of
  // idleness (V8 keeps the room its heap grew to while the page was busy and
  // gives it back by itself, seen after 10 to over 12 s); and once its
  // garbage is collected.
  const measure = async () => {
    await new Promise((done) => setTimeout(done, 500));
    const asIs = rendererRss(site.browser);
    const heap = (await cdp.send("Runtime.getHeapUsage")).totalSize / 1048576;
    let idle = asIs;
    for (let waited = 0; waited < 30000; waited += 1000) {
      await new Promise((done) => setTimeout(done, 1000));
      idle = Math.min(idle, rendererRss(site.browser));
    }
    await cdp.send("HeapProfiler.collectGarbage");
    await new Promise((done) => setTimeout(done, 500));
    return { asIs, heap, idle, collected: rendererRss(site.browser) };
  };
  await run();
  const first = await measure();
  for (let i = 1; i < runs; ++i) await run();
  const last = await measure();
  await page.close();
  return { first, last };
}

// site: the served site and its browser; dir: the site's directory, for the
// memory figures, taken in a browser of their own.
export async function pageThreadRows(site, dir, { memoryRuns = 100 } = {}) {
  const rows = [];
  const row = (what, figure, goal, ok) =>
    rows.push([what, figure, goal, ok === null ? "" : ok ? "yes" : "NO"]);
  // The longest task by wall time, the most thread time a task took, and
  // the thread time of the task longest by wall (in the trace): where that
  // is small, the task's wall time was spent waiting for a core.
  const task = (wall, cpu, wallCpu) =>
    `${wall.toFixed(0)} ms (thread ${cpu.toFixed(0)} ms; longest's own ${wallCpu.toFixed(0)} ms)`;
  for (const digits of ["12345678", "123456789"]) {
    const t = await wideTable(site, digits);
    row(`targets ${digits} over the 32-bit range (${t.rows} rows)`, `${t.seconds.toFixed(2)} s`, "", null);
    row(
      `  longest task on the page's thread`,
      task(t.longest, t.cpu, t.wallCpu),
      "<= 50 ms",
      t.longest <= 50,
    );
    row(
      `  longest task while sorted by ways`,
      task(t.sortLongest, t.sortCpu, t.sortWallCpu),
      "<= 50 ms",
      t.sortLongest <= 50,
    );
    row(
      `  longest task while sorted by line`,
      task(t.lineLongest, t.lineCpu, t.lineWallCpu),
      "<= 50 ms",
      t.lineLongest <= 50,
    );
    row(
      `  longest task while saved as CSV`,
      task(t.saveLongest, t.saveCpu, t.saveWallCpu),
      "<= 50 ms",
      t.saveLongest <= 50,
    );
    if (process.env.NUMERAST_TASKS) console.log(t.start, t.tasks);
  }
  const nine = await nineDigitRuns(site);
  row(
    "longest task on the page's thread, 123456789 100 and 0",
    task(nine.worst, nine.cpu, nine.wallCpu),
    "<= 50 ms",
    nine.worst <= 50,
  );
  const stop = await stopTimes(site);
  row(
    "Stop until the button reads Run/Compute (wide tables, 9 digits)",
    `${stop.toFixed(1)} ms`,
    "<= 100 ms",
    stop <= 100,
  );
  if (memoryRuns > 0) {
    const own = await openSite(dir);
    let figures;
    try {
      figures = await memory(own, memoryRuns);
    } finally {
      await own.close();
    }
    const { first, last } = figures;
    const mb = (m) =>
      `${m.asIs.toFixed(0)} MB (page heap ${m.heap.toFixed(1)} MB; idle 30 s ${m.idle.toFixed(0)} MB, ` +
      `collected ${m.collected.toFixed(0)} MB)`;
    row(`renderer RSS half a second after 1 run of 123456789 100`, mb(first), "", null);
    // Met when half a second after the last run the renderer holds at most
    // 20 MB more than half a second after the first, and so do the other
    // two readings.
    row(
      `  after ${memoryRuns} runs`,
      mb(last),
      "<= first + 20 MB (each reading)",
      last.asIs <= first.asIs + 20 && last.idle <= first.idle + 20 && last.collected <= first.collected + 20,
    );
  }
  return rows;
}

// On its own: node bench/page-thread.mjs SITE [MEMORY_RUNS], a table on stdout.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const site = await openSite(process.argv[2]);
  let rows;
  try {
    rows = await pageThreadRows(site, process.argv[2], { memoryRuns: Number(process.argv[3] ?? 100) });
  } finally {
    await site.close();
  }
  printTable(rows);
  const load = readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ");
  console.log(`(${new Date().toISOString()}; load ${load})`);
}
