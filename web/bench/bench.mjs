// The page's figures beside their goals, in headless Chromium on the built
// site served from 127.0.0.1, against the native command on the same
// machine: node bench/bench.mjs SITE NUMERAST_SOLVE [RUNS]
import { execFileSync } from "node:child_process";
import { readFileSync } from "node:fs";
import { join } from "node:path";
import { gzipSync } from "node:zlib";
import { newPage, openSite, ready } from "../test/e2e/browser.mjs";
import { printTable } from "./table.mjs";

const [site, solvePath, runsText] = process.argv.slice(2);
const runs = Number(runsText ?? 3);

function best(times) {
  return Math.min(...times);
}

function native(...args) {
  const times = [];
  for (let i = 0; i < runs; ++i) {
    const t0 = process.hrtime.bigint();
    execFileSync(solvePath, args, { stdio: ["ignore", "ignore", "ignore"], maxBuffer: 1 << 28 });
    times.push(Number(process.hrtime.bigint() - t0) / 1e9);
  }
  return best(times);
}

const server = await openSite(site);
const rows = [];
const row = (what, figure, goal, ok) => rows.push([what, figure, goal, ok === null ? "" : ok ? "yes" : "NO"]);
try {
  const { page } = await newPage(server);

  // Usable: from the start of the navigation until the page takes input.
  const loads = [];
  for (let i = 0; i < runs; ++i) {
    await page.goto(`${server.origin}/index.html`);
    await ready(page);
    loads.push(await page.evaluate(() => performance.getEntriesByName("page-ready")[0].startTime / 1000));
  }

  // A nine-digit run: first line and whole run, from the click on Run.
  const solveRun = async (target) => {
    await page.goto(`${server.origin}/index.html?digits=123456789&count=9&target=${target}`);
    await ready(page);
    await new Promise((done) => setTimeout(done, 300)); // the workers' engines
    await page.evaluate(() => {
      window.longTasks = [];
      new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) window.longTasks.push(entry.duration);
      }).observe({ type: "longtask" });
    });
    await page.click("#run");
    await page.waitForFunction(() => !window.numerast.solving(), { timeout: 300000, polling: 20 });
    return page.evaluate(() => {
      const at = (name) => performance.getEntriesByName(name)[0]?.startTime ?? NaN;
      return {
        first: (at("first-line") - at("run-start")) / 1000,
        whole: (at("run-end") - at("run-start")) / 1000,
        longest: Math.max(0, ...window.longTasks),
        status: document.getElementById("solve-status").textContent,
      };
    });
  };
  const hundred = [];
  for (let i = 0; i < runs; ++i) hundred.push(await solveRun(100));
  const nativeHundred = native("123456789", "100");
  const zeros = [];
  for (let i = 0; i < runs; ++i) zeros.push(await solveRun(0));
  const zero = zeros.reduce((a, b) => (b.whole < a.whole ? b : a));
  const nativeZero = native("123456789", "0");

  // Stop: from the click until the button reads Run again.
  await page.goto(`${server.origin}/index.html?digits=123456789&count=9&target=0`);
  await ready(page);
  await page.click("#run");
  await new Promise((done) => setTimeout(done, 500));
  const stopMs = await page.evaluate(() => {
    const t0 = performance.now();
    document.getElementById("run").click();
    return document.getElementById("run").textContent === "Run" ? performance.now() - t0 : NaN;
  });

  // The targets view over 0..11111.
  const tables = [];
  for (let i = 0; i < runs; ++i) {
    await page.goto(`${server.origin}/index.html?view=targets&digits=123456789&count=9&from=0&to=11111`);
    await ready(page);
    await new Promise((done) => setTimeout(done, 300));
    await page.click("#compute");
    await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
      timeout: 300000,
      polling: 20,
    });
    tables.push(
      await page.evaluate(
        () =>
          (performance.getEntriesByName("table-end")[0].startTime -
            performance.getEntriesByName("table-start")[0].startTime) /
          1000,
      ),
    );
  }
  const nativeTable = native("--", "123456789", "0..11111");

  // What a first visit loads: the engine, the scripts and the styles.
  const files = ["numerast-engine.wasm", "numerast-engine.mjs", "main.js", "worker.js", "sw.js", "style.css"];
  let raw = 0;
  let packed = 0;
  for (const file of files) {
    const bytes = readFileSync(join(site, file));
    raw += bytes.length;
    packed += gzipSync(bytes, { level: 9 }).length;
  }

  const s = (x) => `${x.toFixed(3)} s`;
  const firstLine = best(hundred.map((r) => r.first));
  const whole = best(hundred.map((r) => r.whole));
  const table = best(tables);
  row("123456789 100: first line in the page", s(firstLine), "<= 0.5 s", firstLine <= 0.5);
  row("123456789 100: whole run in the page", s(whole), "", null);
  row("123456789 100: numerast-solve (native)", s(nativeHundred), "", null);
  row("  page / native", `${(whole / nativeHundred).toFixed(2)}x`, "<= 1.5x", whole <= 1.5 * nativeHundred);
  row("targets 123456789 0..11111 in the page", s(table), "", null);
  row("numerast-solve -- 123456789 0..11111", s(nativeTable), "", null);
  row("  page / native", `${(table / nativeTable).toFixed(2)}x`, "<= 1.5x", table <= 1.5 * nativeTable);
  row("page usable after loading from 127.0.0.1", s(best(loads)), "<= 1 s", best(loads) <= 1);
  row("wasm + scripts + styles", `${(raw / 1024).toFixed(0)} KB`, "< 1 MB", raw < 1024 * 1024);
  row("  compressed (gzip -9)", `${(packed / 1024).toFixed(0)} KB`, "< 400 KB", packed < 400 * 1024);
  const longest = Math.max(...hundred.map((r) => r.longest), ...zeros.map((r) => r.longest));
  row(
    "longest task on the page's thread, 9-digit runs",
    `${longest.toFixed(0)} ms`,
    "<= 50 ms",
    longest <= 50,
  );
  row(`123456789 0 in the page (${zero.status})`, s(zero.whole), "", null);
  row("123456789 0: numerast-solve (native)", s(nativeZero), "", null);
  row("  page / native", `${(zero.whole / nativeZero).toFixed(2)}x`, "<= 2x", zero.whole <= 2 * nativeZero);
  row("Stop: click until the button reads Run", `${stopMs.toFixed(1)} ms`, "<= 100 ms", stopMs <= 100);
} finally {
  await server.close();
}

printTable(rows);
console.log(
  `(best of ${runs} runs each; ${new Date().toISOString()}; load ${readFileSync("/proc/loadavg", "utf8").split(" ").slice(0, 3).join(" ")})`,
);
