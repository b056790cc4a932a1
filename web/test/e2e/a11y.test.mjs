// axe-core finds nothing wrong with either view, and both fit a phone's
// 360-px-wide screen and a page zoomed to 200%.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { newPage, openSite, painted, ready, runEnded } from "./browser.mjs";
import { sitePath } from "./native.mjs";

const axeSource = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

async function violations(page) {
  await page.evaluate(axeSource);
  return page.evaluate(async () => {
    const result = await window.axe.run(document, { resultTypes: ["violations"] });
    return result.violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
  });
}

test("axe-core reports no violation in either view, before and after their work", async () => {
  const { page } = await newPage(site);
  await page.goto(`${site.origin}/index.html`);
  await ready(page);
  assert.deepEqual(await violations(page), []);
  await page.click("#run");
  await runEnded(page);
  await page.click("#results");
  await page.keyboard.press("ArrowDown");
  assert.deepEqual(await violations(page), []);
  await page.click("#count-up");
  await page.click("#count-up");
  await page.click("#run");
  assert.deepEqual(await violations(page), [], "with a refusal shown");
  await page.goto(`${site.origin}/index.html?view=targets&digits=12345&count=5&from=0&to=200&run=1`);
  await ready(page);
  await page.waitForFunction(
    () =>
      document.getElementById("compute").textContent === "Compute" &&
      /s$/.test(document.getElementById("targets-status").textContent),
    { timeout: 60000 },
  );
  assert.deepEqual(await violations(page), []);
});

test("both views fit a 360-px phone screen and a page zoomed to 200%", async () => {
  for (const viewport of [
    { width: 360, height: 740, deviceScaleFactor: 2 },
    { width: 640, height: 400, deviceScaleFactor: 2 }, // 1280 x 800 at 200%
  ]) {
    const { page } = await newPage(site, viewport);
    for (const view of ["solve", "targets"]) {
      await page.goto(`${site.origin}/index.html?view=${view}&digits=1234&count=4&run=1`);
      await ready(page);
      await new Promise((done) => setTimeout(done, 300));
      const overflow = await page.evaluate(() => document.documentElement.scrollWidth - window.innerWidth);
      assert.ok(overflow <= 0, `${view} at ${viewport.width} px is ${overflow} px too wide`);
      // Every control can be reached with the keyboard and has a name.
      const unnamed = await page.evaluate(() =>
        [...document.querySelectorAll("input, button, [tabindex]")]
          .filter((e) => e.offsetParent !== null)
          .filter(
            (e) =>
              !(
                e.labels?.length ||
                e.getAttribute("aria-label") ||
                e.getAttribute("aria-labelledby") ||
                e.textContent.trim()
              ),
          )
          .map((e) => e.id || e.outerHTML.slice(0, 60)),
      );
      assert.deepEqual(unnamed, [], view);
    }
  }
});

test("the keyboard runs a search and moves through the lines", async () => {
  const { page } = await newPage(site);
  await page.goto(`${site.origin}/index.html`);
  await ready(page);
  assert.equal(await page.evaluate(() => document.activeElement.id), "digits");
  await page.keyboard.press("Enter");
  await runEnded(page);
  await page.focus("#results");
  await page.keyboard.press("End");
  await painted(page);
  const active = await page.$eval("#results", (e) => e.getAttribute("aria-activedescendant"));
  assert.equal(active, "line-10");
  await page.keyboard.down("Shift");
  await page.keyboard.press("ArrowUp");
  await page.keyboard.up("Shift");
  await painted(page);
  assert.equal(await page.$$eval('#results [aria-selected="true"]', (rows) => rows.length), 2);
});
