// Powers (^, with Exact) in headless Chromium against the native command:
// a single target and a table on eight digits.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { allLines, newPage, openSite, ready, runEnded, statusText } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

const powers = "exact=1&signs=%2B-*%2F%5E";

test("a single target with ^ on eight digits lists the command's lines", async () => {
  const { page, errors } = await newPage(site);
  await page.goto(`${site.origin}/index.html?digits=12345678&count=8&target=1957&${powers}&run=1`);
  await ready(page);
  await runEnded(page, 300000);
  assert.equal(await allLines(page), solve("--exact", "--signs", "+-*/^", "--", "12345678", "1957"));
  assert.deepEqual(errors, []);
});

test("a table with ^ on eight digits has the command's rows", async () => {
  const { page, errors } = await newPage(site);
  await page.goto(
    `${site.origin}/index.html?view=targets&digits=12345678&count=8&from=0&to=1000&${powers}&run=1`,
  );
  await ready(page);
  await page.waitForFunction(
    () =>
      document.getElementById("compute").textContent === "Compute" &&
      /\d s$/.test(document.getElementById("targets-status").textContent),
    { timeout: 300000, polling: 100 },
  );
  assert.equal(
    await page.evaluate(() => window.numerast.tableTsv()),
    solve("--exact", "--signs", "+-*/^", "--", "12345678", "0..1000"),
  );
  assert.match(await statusText(page, "targets-status"), /of 1,001 targets reached/);
  assert.deepEqual(errors, []);
});
