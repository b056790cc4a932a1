// A worker that fails in the middle of a job (out of memory, say) is told in
// the status; the results shown before stay, and the page goes on working.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { allLines, newPage, openSite, ready, runEnded, statusText, typeInto } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

// Runs fn in every worker of the page.
async function inEveryWorker(page, fn) {
  const workers = page.workers();
  assert.ok(workers.length > 0);
  await Promise.all(workers.map((worker) => worker.evaluate(fn).catch(() => {})));
}

// Every worker of the page fails at once, as one that runs out of memory does.
const failWorkers = (page) =>
  inEveryWorker(page, () => {
    setTimeout(() => {
      throw new RangeError("Out of memory (forced)");
    }, 0);
  });

test("a run whose workers fail says so, and the next run gives the command's lines", async () => {
  const { page, errors } = await newPage(site);
  await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=0`);
  await ready(page);
  await page.click("#run");
  await page.waitForFunction(() => /Searching/.test(document.getElementById("solve-status").textContent), {
    polling: 10,
  });
  await failWorkers(page);
  await page.waitForFunction(() => !window.numerast.solving(), { timeout: 30000 });
  assert.match(
    await statusText(page),
    /^The search failed \(.*Out of memory \(forced\).*\); the lines found before are kept\.$/,
  );
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run");
  const kept = await allLines(page);
  assert.ok(solve("123456789", "0").startsWith(kept), "the lines shown are the run's first lines");

  await typeInto(page, "target", "100");
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456789", "100"));
  assert.deepEqual(
    errors.filter((e) => !/Out of memory \(forced\)/.test(e)),
    [],
  );
});

// Every idle worker of the page fails when it has a share of a table done,
// as one whose engine runs out of memory does.
const failTableShares = (page) =>
  inEveryWorker(page, () => {
    const post = self.postMessage.bind(self);
    self.postMessage = (message, transfer) => {
      if (message?.kind === "part-done") throw new RangeError("Out of memory (forced)");
      post(message, transfer);
    };
  });

// A table of 1234567 over 0..100 shown; then the fields typed, `fail` done
// to the fresh workers and Compute clicked: the table fails, its status
// says so and the table shown before stays.
async function failedTable(fields, fail) {
  const { page, errors } = await newPage(site);
  await page.goto(`${site.origin}/index.html?view=targets&digits=1234567&count=7&from=0&to=100&run=1`);
  await ready(page);
  await page.waitForFunction(() => window.numerast.tableRows() > 0, { timeout: 60000 });
  const before = await page.evaluate(() => window.numerast.tableTsv());
  for (const [id, text] of fields) await typeInto(page, id, text);
  await new Promise((done) => setTimeout(done, 500)); // the fresh workers of the next table
  await fail(page);
  await page.click("#compute");
  await page.waitForFunction(() => /failed/.test(document.getElementById("targets-status").textContent), {
    timeout: 120000,
  });
  assert.match(
    await statusText(page, "targets-status"),
    /^The table failed \(.+\); the table shown is the one before\.$/,
  );
  assert.equal(await page.evaluate(() => window.numerast.tableTsv()), before);
  assert.equal(await page.$eval("#compute", (b) => b.textContent.trim()), "Compute");
  return { page, errors };
}

test("a table whose workers fail keeps the table shown before", async () => {
  const { page } = await failedTable([["t-digits", "123456789"]], failTableShares);
  assert.match(await statusText(page, "targets-status"), /Out of memory \(forced\)/);
});

// Every worker's engine is refused more memory from now on: the next
// allocation the engine cannot serve from what it has fails, as on a
// device that has no more to give.
const capMemory = (page) =>
  inEveryWorker(page, () => {
    WebAssembly.Memory.prototype.grow = () => {
      throw new RangeError("WebAssembly.Memory.grow(): Maximum memory size exceeded");
    };
  });

test("a table too large for the engine's memory is told; the table before stays, and the page goes on", async () => {
  const { page, errors } = await failedTable(
    [
      ["t-digits", "123456789"],
      ["t-from", "-2147483648"],
      ["t-to", "2147483647"],
    ],
    capMemory,
  );
  assert.match(await statusText(page, "targets-status"), /ran out of memory/);

  // The workers after the failure are fresh ones, with all their memory.
  await typeInto(page, "t-from", "0");
  await typeInto(page, "t-to", "1000");
  await page.evaluate(() => performance.clearMarks("table-rows"));
  // A click on Compute at once after the failure computes.
  await page.click("#compute");
  await page.waitForFunction(() => performance.getEntriesByName("table-rows").length > 0, {
    timeout: 60000,
  });
  assert.equal(await page.evaluate(() => window.numerast.tableTsv()), solve("123456789", "0..1000"));
  assert.deepEqual(
    errors.filter((e) => !/Aborted|memory/i.test(e)),
    [],
  );
});

// The page's own engine (which works out the fewest brackets and exact
// values of the lines as they come) fails while a run's lines come in: the
// run ends and says so, and the next run gives the command's lines.
test("the page's engine failing on a run's lines ends the run with a message, and the page goes on", async () => {
  const { page, errors } = await newPage(site);
  // The page's engine, with its formatting of lines made to fail on demand.
  await page.evaluateOnNewDocument(() => {
    const instantiate = WebAssembly.instantiate;
    WebAssembly.instantiate = async (...args) => {
      const made = await instantiate.apply(WebAssembly, args);
      if (!(made instanceof WebAssembly.Instance)) return made;
      // An optimised build renames its exports; the engine's script says to what.
      const glue = await (await fetch("numerast-engine.mjs")).text();
      const renamed = /_NumerastFormatLines"\]=Module\["asm"\]\["(\w+)"\]/.exec(glue);
      const name = renamed ? renamed[1] : "NumerastFormatLines";
      const format = made.exports[name];
      const exports = {
        ...made.exports,
        [name]: (...callArgs) => {
          if (window.failFormat) throw new RangeError("Out of memory (forced)");
          return format(...callArgs);
        },
      };
      return { exports };
    };
  });
  await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=100`);
  await ready(page);
  await page.evaluate(() => (window.failFormat = true));
  await page.click("#run");
  await page.waitForFunction(() => !window.numerast.solving(), { timeout: 120000, polling: 50 });
  assert.match(
    await statusText(page),
    /^The search failed \(.*Out of memory \(forced\).*\); the lines found before are kept\.$/,
  );
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run");

  await page.evaluate(() => (window.failFormat = false));
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456789", "100"));
  assert.deepEqual(errors, []);
});
