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

// In the page: presses the view's button while it reads Stop, waits for
// the run to end, then clicks it in the first task after the end; then
// presses and clicks it again at once. The captions after each click.
const lateThenRun = (page, id, idle) =>
  page.evaluate(
    (id, idle) =>
      new Promise((done) => {
        const button = document.getElementById(id);
        const press = () => button.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
        press();
        const poll = () => {
          if (button.textContent !== idle) return setTimeout(poll, 0);
          button.click();
          const late = button.textContent;
          press();
          button.click();
          done({ late, run: button.textContent });
        };
        poll();
      }),
    id,
    idle,
  );

test("a Stop that lands after its run ended starts nothing; a click on Run at once runs", async () => {
  const { page } = await open("?digits=123456789&count=9&target=100");
  await page.click("#run");
  assert.deepEqual(await lateThenRun(page, "run", "Run"), { late: "Run", run: "Stop" });
  await runEnded(page);
  assert.match(await statusText(page), /^17,018 lines, /);
  assert.equal(await allLines(page), solve("123456789", "100"));

  // The same in the Targets view.
  await page.goto(`${site.origin}/index.html?view=targets&digits=12345678&count=8&from=0&to=1000`);
  await ready(page);
  await page.click("#compute");
  assert.deepEqual(await lateThenRun(page, "compute", "Compute"), { late: "Compute", run: "Stop" });
  await page.waitForFunction(() => document.getElementById("compute").textContent === "Compute", {
    timeout: 120000,
  });
  assert.match(await statusText(page, "targets-status"), / targets reached/);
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
