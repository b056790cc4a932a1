// The page's lines and tables are the command's whatever the number of its
// workers (as many as the browser says it has cores): the workers walk the
// engine's plan, the answers of a split's pieces are joined by the worker
// that lists it, and the lines are put back in the run's order.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { allLines, newPage, ready, openSite, runEnded } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

// A page whose browser says it has cores cores (the page starts one worker
// per core, up to eight).
async function withCores(cores, query) {
  const opened = await newPage(site);
  await opened.page.evaluateOnNewDocument((n) => {
    Object.defineProperty(Navigator.prototype, "hardwareConcurrency", { get: () => n, configurable: true });
  }, cores);
  await opened.page.goto(`${site.origin}/index.html${query}`);
  await ready(opened.page);
  return opened;
}

const runs = [
  // [query, the command's arguments]
  ["?digits=123456789&count=9&target=100&run=1", ["123456789", "100"]],
  ["?digits=12345678&count=8&target=0&exact=1&run=1", ["--exact", "--", "12345678", "0"]],
  // Heavy splits in pieces, with many answers to join (target 0).
  ["?digits=98765432&count=8&target=0&run=1", ["98765432", "0"]],
  ["?digits=9876543&count=7&target=-7&signs=%2B-*&run=1", ["--signs", "+-*", "--", "9876543", "-7"]],
  [
    "?digits=1234567&count=7&target=10&full=1&nolead=1&run=1",
    ["--full-list", "--no-leading-minus", "--", "1234567", "10"],
  ],
];

for (const cores of [1, 2, 3, 7]) {
  test(`runs list the command's lines with ${cores} worker(s)`, async () => {
    for (const [query, args] of runs) {
      const { page, errors } = await withCores(cores, query);
      await runEnded(page, 300000);
      assert.equal(await allLines(page), solve(...args), `${args.join(" ")} on ${cores}`);
      assert.equal(page.workers().length >= cores, true, "one worker per core");
      assert.deepEqual(errors, []);
      await page.close();
    }
  });
}

test("tables are the command's with 1, 3 and 7 workers", async () => {
  for (const cores of [1, 3, 7]) {
    const { page } = await withCores(cores, "?view=targets&digits=12345678&count=8&from=-100&to=1000&run=1");
    await page.waitForFunction(
      () =>
        document.getElementById("compute").textContent === "Compute" &&
        /\d s$/.test(document.getElementById("targets-status").textContent),
      { timeout: 120000, polling: 50 },
    );
    assert.equal(
      await page.evaluate(() => window.numerast.tableTsv()),
      solve("--", "12345678", "-100..1000"),
    );
    await page.close();
  }
});

test("the page shares a run among its workers from the engine's threshold on", async () => {
  const { page } = await withCores(2, "");
  const { parallelDigits } = await page.evaluate(() => window.numerast.defaults);
  assert.equal(typeof parallelDigits, "number");
  assert.ok(parallelDigits >= 1 && parallelDigits <= 9);
  await page.close();
});
