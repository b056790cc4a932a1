// Which work makes the page's longest tasks: a trace of the browser and a
// sampled profile of the page's thread while a table over the whole 32-bit
// range is computed and drawn (or a nine-digit run goes), then for each task
// of the page's thread over MIN ms of thread time, its times and the
// functions its samples fell in (own time, and time within).
//   node bench/profile-tasks.mjs SITE [table DIGITS | run DIGITS TARGET] [MIN]
// Build the site with NUMERAST_NO_MINIFY=1 for readable names.
import { newPage, openSite, ready } from "../test/e2e/browser.mjs";

const [dir, what = "table", digits = "123456789", ...rest] = process.argv.slice(2);
const target = what === "run" ? rest.shift() : null;
const least = Number(rest[0] ?? 5);

const site = await openSite(dir);
try {
  const { page } = await newPage(site);
  const query =
    what === "run"
      ? `digits=${digits}&count=${digits.length}&target=${target}`
      : `view=targets&digits=${digits}&count=${digits.length}&from=-2147483648&to=2147483647`;
  await page.goto(`${site.origin}/index.html?${query}`);
  await ready(page);
  await new Promise((done) => setTimeout(done, 500));
  const cdp = await page.target().createCDPSession();
  await cdp.send("Profiler.enable");
  await cdp.send("Profiler.setSamplingInterval", { interval: 100 });
  await cdp.send("Profiler.start");
  await page.tracing.start({ categories: ["toplevel", "devtools.timeline", "v8", "blink.user_timing"] });
  const t0 = await page.evaluate(() => performance.timeOrigin + performance.now());
  if (what === "run") {
    await page.click("#run");
    await page.waitForFunction(() => !window.numerast.solving(), { timeout: 600000, polling: 50 });
  } else {
    await page.click("#compute");
    await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
      timeout: 600000,
      polling: 50,
    });
  }
  await new Promise((done) => setTimeout(done, 300));
  // Redraws of the chart (the log scale switched), and a save as CSV.
  if (process.env.NUMERAST_REDRAW) {
    for (let i = 0; i < 6; ++i) {
      await page.click("#log-scale");
      await new Promise((done) => setTimeout(done, 300));
    }
  }
  if (process.env.NUMERAST_SORT) {
    for (const key of ["ways", "line"]) {
      await page.evaluate(() => performance.clearMarks("table-sorted"));
      await page.click(`#table .head button[data-key="${key}"]`);
      await page.waitForFunction(() => performance.getEntriesByName("table-sorted").length > 0, {
        timeout: 600000,
      });
    }
  }
  if (process.env.NUMERAST_SAVE) {
    await page.click("#save-csv");
    await page.waitForFunction(() => !document.getElementById("save-csv").disabled, { timeout: 600000 });
  }
  const trace = JSON.parse(Buffer.from(await page.tracing.stop()).toString("utf8")).traceEvents;
  const { profile } = await cdp.send("Profiler.stop");
  void t0;

  const pids = new Set(
    trace
      .filter((e) => e.name === "FunctionCall" && String(e.args?.data?.url ?? "").startsWith(site.origin))
      .map((e) => e.pid),
  );
  const mainKey = trace
    .filter((e) => e.name === "thread_name" && e.args?.name === "CrRendererMain" && pids.has(e.pid))
    .map((e) => `${e.pid}:${e.tid}`)[0];
  const onMain = trace.filter((e) => `${e.pid}:${e.tid}` === mainKey);
  const tasks = onMain.filter((e) => e.name === "ThreadControllerImpl::RunTask");
  const first = Math.min(...tasks.map((e) => e.ts));

  // The samples: time stamps (same clock as the trace) and their stacks.
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children ?? []) parent.set(c, n.id);
  const name = (n) => {
    const f = n.callFrame;
    const file = f.url.split("/").pop();
    return `${f.functionName || "(anon)"}${file ? ` ${file}:${f.lineNumber + 1}` : ""}`;
  };
  const samples = [];
  let at = profile.startTime;
  for (let i = 0; i < profile.samples.length; ++i) {
    at += profile.timeDeltas[i];
    samples.push([at, profile.samples[i]]);
  }
  const interval = 0.1; // ms a sample

  const long = tasks.filter((e) => (e.tdur ?? 0) / 1000 >= least);
  console.log(`${tasks.length} tasks, ${long.length} of ${least} ms thread time or more`);
  for (const task of long) {
    const end = task.ts + task.dur;
    const inside = onMain.filter(
      (e) => e.ts >= task.ts && e.ts <= end && e !== task && e.ph === "X" && e.dur >= 1000,
    );
    console.log(
      `\n@${((task.ts - first) / 1000).toFixed(0)} ms: ${(task.dur / 1000).toFixed(1)} ms wall, ` +
        `${(task.tdur / 1000).toFixed(1)} ms thread`,
    );
    for (const e of inside.slice(0, 12)) {
      const data = e.args?.data ?? {};
      const counts = { ...e.args?.beginData, ...e.args?.endData, ...e.args?.elementCount };
      const detail =
        data.functionName ??
        data.type ??
        data.message ??
        (Object.keys(counts).length
          ? JSON.stringify(counts, (k, v) => (k === "stackTrace" || k === "frame" ? undefined : v))
          : "");
      console.log(`  ${e.name} ${detail} ${(e.dur / 1000).toFixed(1)} ms`);
    }
    const self = new Map();
    const within = new Map();
    for (const [ts, id] of samples) {
      if (ts < task.ts || ts > end) continue;
      const n = nodes.get(id);
      self.set(name(n), (self.get(name(n)) ?? 0) + interval);
      const seen = new Set();
      for (let k = id; k !== undefined; k = parent.get(k)) {
        const nm = name(nodes.get(k));
        if (seen.has(nm)) continue;
        seen.add(nm);
        within.set(nm, (within.get(nm) ?? 0) + interval);
      }
    }
    const top = (m, n) =>
      [...m]
        .sort((a, b) => b[1] - a[1])
        .slice(0, n)
        .map(([k, v]) => `${v.toFixed(1)} ${k}`);
    console.log("  own:    " + top(self, 8).join("\n          "));
    console.log("  within: " + top(within, 14).join("\n          "));
  }
} finally {
  await site.close();
}
