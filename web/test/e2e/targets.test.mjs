// The Targets view in headless Chromium against the native command's tables.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { newPage, openSite, painted, ready, statusText } from "./browser.mjs";
import { sitePath, solve, summary } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

async function computed(page) {
  await page.waitForFunction(
    () =>
      document.getElementById("compute").textContent === "Compute" &&
      /\d s$/.test(document.getElementById("targets-status").textContent),
    { timeout: 120000, polling: 50 },
  );
}

const withoutTime = (text) => text.replace(/^numerast-solve: /, "").replace(/, [\d.]+ s\s*$/, "");

test("a table over 0..1000 has the command's rows, in every export", async () => {
  const { page, errors, foreign } = await newPage(site);
  await page.goto(`${site.origin}/index.html?view=targets&digits=123456789&count=9&from=0&to=1000&run=1`);
  await ready(page);
  await computed(page);
  const rows = solve("123456789", "0..1000");
  assert.equal(await page.evaluate(() => window.numerast.tableTsv()), rows);
  assert.equal(
    await page.evaluate(() => window.numerast.tableJson()),
    solve("--format", "json", "123456789", "0..1000"),
  );
  const csv = await page.evaluate(() => window.numerast.tableCsv());
  const [header, ...lines] = csv.split("\r\n");
  assert.equal(header, "Target,Ways,First line");
  assert.equal(
    lines
      .filter((l) => l)
      .map((l) => l.split(",").join("\t") + "\n")
      .join(""),
    rows,
  );
  assert.equal(
    withoutTime(await statusText(page, "targets-status")),
    withoutTime(summary("123456789", "0..1000")),
  );
  const unreached = solve("--unreached", "123456789", "0..1000").trim().split("\n").filter(Boolean);
  assert.equal(await page.$eval("#unreached", (e) => e.textContent), unreached.join(" "));

  // Sorting by ways, most first.
  await page.click('#table .head button[data-key="ways"]');
  await page.click('#table .head button[data-key="ways"]');
  await painted(page);
  const firstWays = await page.$eval(
    "#table .vrow:not(.head):not([hidden]) span:nth-child(2)",
    (e) => e.textContent,
  );
  const most = Math.max(
    ...rows
      .trim()
      .split("\n")
      .map((r) => Number(r.split("\t")[1])),
  );
  assert.equal(firstWays, most.toLocaleString("en-US"));

  // A click on the chart at 100 shows its first line and opens it in the Solve view.
  const box = await page.$eval("#chart .plot-over", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  await page.mouse.move(box.x + (box.width * 100) / 1000, box.y + box.height / 2);
  const hover = await page.$eval("#hover", (e) => e.textContent);
  assert.match(hover, /^Target \d+: /);
  const target = Number(hover.match(/^Target (\d+)/)[1]);
  await page.mouse.click(box.x + (box.width * 100) / 1000, box.y + box.height / 2);
  const row = rows.split("\n").find((r) => r.startsWith(`${target}\t`));
  if (row) {
    assert.equal(await page.$eval("#solve", (e) => e.hidden), false);
    assert.equal(await page.$eval("#target", (e) => e.value), String(target));
    assert.ok(
      (await page.$eval("#from-targets", (e) => e.textContent)).endsWith(`first ${row.split("\t")[2]}`),
    );
  } else {
    assert.match(await page.$eval("#picked", (e) => e.textContent), /not reached/);
  }
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
});

test("a single unreached target shows the nearest; bad ranges are refused", async () => {
  const { page } = await newPage(site);
  await page.goto(`${site.origin}/index.html?view=targets&digits=123&count=3&from=100&to=100&run=1`);
  await ready(page);
  await computed(page);
  await page.waitForFunction(() => /nearest:/.test(document.getElementById("picked").textContent), {
    timeout: 30000,
  });
  assert.equal(await page.$eval("#picked", (e) => e.textContent), "Nothing reaches 100; nearest: 36");

  for (const [query, id, reason] of [
    ["from=10&to=5", "t-to-reason", "The last target must not be below the first."],
    ["from=abc&to=5", "t-from-reason", "Type a whole number from -2147483648 to 2147483647."],
    ["signs=", "t-signs-reason", "Allow at least one sign."],
    ["count=10", "t-count-reason", "Use 1 to 9 digits."],
  ]) {
    await page.goto(`${site.origin}/index.html?view=targets&digits=123456&${query}&run=1`);
    await ready(page);
    if (query === "from=10&to=5") await page.click("#compute"); // the reader takes both; the request refuses
    assert.equal(await page.$eval(`#${id}`, (e) => e.textContent), reason, query);
    assert.equal(await page.$eval("#compute", (e) => e.textContent), "Compute", query);
  }
});
