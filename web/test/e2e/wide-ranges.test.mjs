// Ranges as wide as the engine takes: the whole 32-bit range of eight and
// of nine digits. The table is the command's, the chart draws one column
// per pixel, and Stop ends a table at any moment.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { newPage, openSite, painted, ready, statusText } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

const whole = "from=-2147483648&to=2147483647";

// Counts the canvas's path steps (lines, arcs, moves) of each drawing of
// the chart, kept in window.chartSteps: a drawing is bounded by the chart's
// pixel columns, not by the rows (a mark per row once took 15 s in one task).
async function countSteps(page) {
  await page.evaluateOnNewDocument(() => {
    window.chartSteps = [];
    const proto = CanvasRenderingContext2D.prototype;
    for (const name of ["lineTo", "moveTo", "arc", "rect"]) {
      const step = proto[name];
      proto[name] = function (...args) {
        window.chartSteps[window.chartSteps.length - 1] += 1;
        return step.apply(this, args);
      };
    }
    const clear = proto.clearRect;
    proto.clearRect = function (...args) {
      window.chartSteps.push(0);
      return clear.apply(this, args);
    };
  });
}

test("the whole 32-bit range of 12345678 is the command's table, drawn by columns", async () => {
  const { page, errors } = await newPage(site);
  await countSteps(page);
  await page.goto(`${site.origin}/index.html?view=targets&digits=12345678&count=8&${whole}&run=1`);
  await ready(page);
  await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
    timeout: 300000,
    polling: 100,
  });
  assert.equal(
    await page.evaluate(() => window.numerast.tableTsv()),
    solve("12345678", "-2147483648..2147483647"),
  );
  // 40,566 rows drawn in a few steps per pixel column of the chart.
  const { steps, width } = await page.evaluate(() => ({
    steps: window.chartSteps,
    width: document.querySelector("#chart canvas").width,
  }));
  assert.ok(steps.length >= 1, "the chart was drawn");
  for (const n of steps) assert.ok(n <= 8 * width, `${n} path steps for ${width} pixels`);
  // Hovering the chart tells a column of many targets.
  const box = await page.$eval("#chart .plot-over", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 };
  });
  await page.mouse.move(box.x, box.y);
  assert.match(
    await page.$eval("#hover", (e) => e.textContent),
    /^Targets -?\d+ to -?\d+: (none reached|[\d,]+( to [\d,]+)? ways(, some not reached)?)$/,
  );
  assert.deepEqual(errors, []);
});

test("Stop ends a table of the whole range of 123456789 at any moment", async () => {
  const { page, errors } = await newPage(site);
  await page.goto(`${site.origin}/index.html?view=targets&digits=123456789&count=9&${whole}`);
  await ready(page);
  for (const after of [50, 1500]) {
    await page.click("#compute");
    await new Promise((done) => setTimeout(done, after));
    const caption = await page.evaluate(() => {
      document.getElementById("compute").click();
      return document.getElementById("compute").textContent;
    });
    assert.equal(caption, "Compute", `after ${after} ms`);
    assert.equal(await statusText(page, "targets-status"), "Stopped.");
    await new Promise((done) => setTimeout(done, 600));
  }
  // And the whole table, when left to end.
  await page.click("#compute");
  await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
    timeout: 600000,
    polling: 100,
  });
  const rows = solve("123456789", "-2147483648..2147483647").trim().split("\n");
  assert.equal(await page.evaluate(() => window.numerast.tableRows()), rows.length);
  // The page keeps the rows as the worker packed them (blocks of bytes, out
  // of the script's heap: 1.4 MB in all), not as an object and a string per
  // row (13 MB, and their collection made long tasks of its own).
  const cdp = await page.target().createCDPSession();
  await cdp.send("HeapProfiler.collectGarbage");
  const { usedSize } = await cdp.send("Runtime.getHeapUsage");
  assert.ok(usedSize < 6e6, `${(usedSize / 1e6).toFixed(1)} MB of the page's heap hold the table`);
  // Sorted by ways, most first (a slice at a time): the first row has the most.
  const sorted = () =>
    page.waitForFunction(() => performance.getEntriesByName("table-sorted").length > 0, {
      timeout: 60000,
      polling: 100,
    });
  await page.click('#table .head button[data-key="ways"]');
  await sorted();
  await page.evaluate(() => performance.clearMarks("table-sorted"));
  await page.click('#table .head button[data-key="ways"]');
  await sorted();
  await painted(page);
  const first = await page.$eval(
    "#table .vrow:not(.head):not([hidden]) span:nth-child(2)",
    (e) => e.textContent,
  );
  const most = rows.reduce((m, row) => Math.max(m, Number(row.split("\t")[1])), 0);
  assert.equal(first, most.toLocaleString("en-US"));
  // Sorting by lines gives the page's thread back between its slices: a
  // timer set as the heading is clicked runs before the rows are sorted.
  const answered = await page.evaluate(
    () =>
      new Promise((done) => {
        performance.clearMarks("table-sorted");
        setTimeout(() => done(performance.getEntriesByName("table-sorted").length === 0), 0);
        document.querySelector('#table .head button[data-key="line"]').click();
      }),
  );
  assert.ok(answered, "a timer waited for the whole sort");
  await sorted();
  assert.deepEqual(errors, []);
});
