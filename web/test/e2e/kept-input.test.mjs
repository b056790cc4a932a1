// What people type or link is theirs: digits a count leaves out are kept,
// bad flags are refused beside their control, and a Stop that lands late
// starts nothing.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { allLines, openPage, openSite, ready, runEnded, statusText, typeInto } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

const open = (query) => openPage(site, query);

test("a link's digits are kept whatever its count, and a corrected count uses them all", async () => {
  const { page, errors } = await open("?digits=123456789&count=0&target=100");
  assert.equal(await page.$eval("#digits", (i) => i.value), "123456789");
  assert.equal(await page.$eval("#count-reason", (e) => e.textContent), "Use 1 to 9 digits.");
  await page.click("#run");
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run", "no run on a refused count");
  await typeInto(page, "count", "9");
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456789", "100"));
  assert.deepEqual(errors, []);
});

test("a link's bad flags are refused beside their own control and start nothing", async () => {
  const { page } = await open("?digits=1234&count=4&run=2");
  assert.equal(await page.$eval("#run-reason", (e) => e.textContent), "Use 1 (on) or 0 (off).");
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run");
  assert.equal(await statusText(page), "");

  await page.goto(`${site.origin}/index.html?digits=1234&count=4&full=yes&run=1`);
  await ready(page);
  assert.equal(await page.$eval("#full-list-reason", (e) => e.textContent), "Use 1 (on) or 0 (off).");
  assert.equal(await page.$eval("#run-reason", (e) => e.textContent), "");
  assert.equal(await statusText(page), "");
  await page.click("#full-list");
  assert.equal(await page.$eval("#full-list-reason", (e) => e.textContent), "", "cleared once ticked");

  await page.goto(`${site.origin}/index.html?view=targets&exact=maybe&run=2`);
  await ready(page);
  assert.equal(await page.$eval("#t-exact-reason", (e) => e.textContent), "Use 1 (on) or 0 (off).");
  assert.equal(await page.$eval("#compute-reason", (e) => e.textContent), "Use 1 (on) or 0 (off).");
  assert.equal(await page.$eval("#compute", (b) => b.textContent.trim()), "Compute");
});

test("a Stop that lands just after the run ended starts nothing; Run does", async () => {
  const { page } = await open("?digits=123456789&count=9&target=100");
  await page.click("#run");
  // The click comes in the first task after the run's end, as a late click on Stop does.
  const after = await page.evaluate(
    () =>
      new Promise((done) => {
        const button = document.getElementById("run");
        const poll = () => {
          if (window.numerast.solving()) return setTimeout(poll, 0);
          button.click();
          done({ caption: button.textContent, solving: window.numerast.solving() });
        };
        poll();
      }),
  );
  assert.deepEqual(after, { caption: "Run", solving: false });
  assert.match(await statusText(page), /^17,018 lines, /);
  await new Promise((done) => setTimeout(done, 600));
  await page.click("#run");
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Stop", "a later click on Run runs");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456789", "100"));
});

test("a nearest target's link runs at once, even just after the run before ended", async () => {
  const { page } = await open("?digits=12345&count=5&target=66");
  // The page's clock stands still: the link's click comes, by that clock,
  // in the same moment as the end of the run before.
  await page.evaluate(() => {
    const now = performance.now();
    performance.now = () => now;
  });
  await page.click("#run");
  await runEnded(page);
  await page.waitForFunction(() => document.querySelectorAll("#nearest a").length > 0, { timeout: 60000 });
  await page.click("#nearest a:last-of-type");
  await runEnded(page);
  assert.equal(await page.$eval("#target", (e) => e.value), "67");
  assert.equal(await allLines(page), solve("12345", "67"));
});

test("a long run tells how much is found and done while its lines wait for the run's order", async () => {
  const { page } = await open("?digits=123456789&count=9&target=0");
  await page.click("#run");
  const seen = await page.evaluate(
    () =>
      new Promise((done) => {
        const texts = [];
        const bars = [];
        const status = document.getElementById("solve-status");
        const bar = document.getElementById("split-bar");
        const poll = () => {
          texts.push(status.textContent);
          bars.push(bar.value);
          if (window.numerast.solving()) setTimeout(poll, 20);
          else done({ texts, bars });
        };
        poll();
      }),
  );
  const work = seen.texts
    .map((t) => /^Searching\.\.\. ([\d,]+) lines? shown(?:, ([\d,]+) found)?, (\d+)% done$/.exec(t))
    .filter(Boolean)
    .map((m) => ({
      shown: Number(m[1].replace(/,/g, "")),
      found: Number((m[2] ?? m[1]).replace(/,/g, "")),
      done: Number(m[3]),
    }));
  assert.ok(work.length >= 2, `the status tells the work: ${seen.texts.slice(0, 5)}`);
  for (let i = 1; i < work.length; ++i) {
    assert.ok(work[i].done >= work[i - 1].done, "the work done never goes back");
    assert.ok(work[i].found >= work[i - 1].found);
  }
  assert.ok(work.every((w) => w.found >= w.shown));
  assert.ok(new Set(seen.bars.filter((b) => b > 0)).size >= 2, "the bar moves");
  assert.match(await statusText(page), /^167,372 lines, /);
});
