// What the Solve view tells of its answers (rules, fewest brackets, the
// nearest targets, exact or within the tolerance, the filter, a line step
// by step, saving), the Targets view's fewest brackets, phones, zoom and the
// dark scheme, in headless Chromium against the native command.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  allLines,
  newPage,
  openPage,
  openSite,
  painted,
  ready,
  runEnded,
  statusText,
  typeInto,
} from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

const open = (query = "", viewport = undefined) => openPage(site, query, viewport);

const setBox = (page, id, checked) =>
  page.$eval(
    `#${id}`,
    (box, on) => {
      if (box.checked !== on) box.click();
    },
    checked,
  );

const saved = (page, format) => page.evaluate((f) => window.numerast.solveSaved(f), format);

// The command's lines, their count and how many hit exactly.
function command(args) {
  const tsv = solve("--format", "tsv", ...args);
  const rows = tsv.split("\n").filter(Boolean);
  return {
    lines: solve(...args),
    tsv,
    count: rows.length,
    exact: rows.filter((r) => r.endsWith("\texact")).length,
  };
}

const count = (n) => n.toLocaleString("en-US");

test("each rule and fewest brackets give the command's lines, line for line", async () => {
  // [the link's query, the command's options and arguments]
  const cases = [
    ["digits=123456&count=6&target=100", ["123456", "100"]],
    ["digits=123456789&count=9&target=100", ["123456789", "100"]],
    ["digits=1234567&count=7&target=0&exact=1", ["--exact", "--", "1234567", "0"]],
    [
      "digits=123456&count=6&target=21&signs=%2B*&nolead=1",
      ["--signs", "+*", "--no-leading-minus", "--", "123456", "21"],
    ],
    ["digits=123456&count=6&target=-9&signs=-", ["--signs", "-", "--", "123456", "-9"]],
    ["digits=123&count=3&target=123&uncut=1", ["--uncut", "--", "123", "123"]],
  ];
  const { page, errors } = await open();
  for (const [query, args] of cases) {
    await page.goto(`${site.origin}/index.html?${query}&run=1`);
    await ready(page);
    await runEnded(page);
    const want = command(args);
    assert.equal(await allLines(page), want.lines, query);
    assert.equal(await saved(page, "tsv"), want.tsv, query);
    assert.match(
      await statusText(page),
      new RegExp(`^${count(want.count)} lines?, ${count(want.exact)} exact, \\d+\\.\\d\\d s$`),
      query,
    );
    // The Rules group is open when the link sets a rule.
    assert.equal(
      await page.$eval("#rules-box", (d) => d.open),
      query.includes("exact") || query.includes("signs") || query.includes("uncut"),
      query,
    );
    // Fewest brackets: the lines as shown, copied and saved as the command writes them.
    await setBox(page, "minimal", true);
    await painted(page);
    assert.equal(await allLines(page), solve("--brackets", "minimal", ...args), query);
    assert.equal(await saved(page, "lines"), solve("--brackets", "minimal", ...args), query);
    assert.equal(await saved(page, "tsv"), solve("--brackets", "minimal", "--format", "tsv", ...args), query);
    assert.match(page.url(), /brackets=minimal/);
    await setBox(page, "minimal", false);
  }
  assert.deepEqual(errors, []);
});

test("the Rules group: closed by default, its boxes set the link, no sign is refused", async () => {
  const { page } = await open("?digits=1234&count=4&target=10");
  assert.equal(await page.$eval("#rules-box", (d) => d.open), false);
  await page.click("#rules-box summary");
  await setBox(page, "s-exact", true);
  await setBox(page, "s-sign-3", false);
  await setBox(page, "s-uncut", true);
  assert.match(page.url(), /exact=1/);
  assert.match(page.url(), /signs=%2B-\*/);
  assert.match(page.url(), /uncut=1/);
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("--exact", "--signs", "+-*", "--uncut", "--", "1234", "10"));
  for (const i of [0, 1, 2]) await setBox(page, `s-sign-${i}`, false);
  // Past the time in which a click is taken as meant for the Stop that was showing.
  await new Promise((done) => setTimeout(done, 600));
  await page.click("#run");
  assert.equal(await page.$eval("#s-signs-reason", (e) => e.textContent), "Allow at least one sign.");
  assert.equal(await page.evaluate(() => window.numerast.solving()), false);
  // A bad value of a link is refused beside its box, and opens the group.
  await page.goto(`${site.origin}/index.html?signs=x&run=1`);
  await ready(page);
  assert.equal(await page.$eval("#rules-box", (d) => d.open), true);
  assert.equal(await page.$eval("#s-signs-reason", (e) => e.textContent), "Use only the signs + - * / ^.");
  await page.goto(`${site.origin}/index.html?brackets=some&run=1`);
  await ready(page);
  assert.equal(
    await page.$eval("#minimal-reason", (e) => e.textContent),
    "Use brackets=minimal or brackets=full.",
  );
});

test("nothing hits: the nearest reached targets with their ways, each a link that runs it", async () => {
  const { page } = await open("?digits=12345&count=5&target=66&run=1");
  await runEnded(page);
  await page.waitForFunction(() => document.querySelectorAll("#nearest a").length > 0, { timeout: 60000 });
  const ways = (t) => solve("12345", String(t)).split("\n").filter(Boolean).length;
  assert.equal(
    await page.$eval("#nearest", (e) => e.textContent),
    `No way to make 66. Nearest: 65 (${ways(65)} ways), 67 (${ways(67)} ways)`,
  );
  assert.match(
    await page.$eval("#nearest a:last-child", (a) => a.getAttribute("href")),
    /target=67.*run=1|run=1.*target=67/,
  );
  await page.click("#nearest a:last-of-type");
  await runEnded(page);
  assert.equal(await page.$eval("#target", (e) => e.value), "67");
  assert.equal(await allLines(page), solve("12345", "67"));
  assert.equal(await page.$eval("#nearest", (e) => e.hidden), true);

  // One nearest target, of one way.
  await page.goto(`${site.origin}/index.html?digits=123&count=3&target=100&run=1`);
  await ready(page);
  await runEnded(page);
  await page.waitForFunction(() => document.querySelectorAll("#nearest a").length > 0, { timeout: 60000 });
  assert.equal(await page.$eval("#nearest", (e) => e.textContent), "No way to make 100. Nearest: 36 (1 way)");
});

test("lines that hit only within the tolerance are marked, with their exact value", async () => {
  const { page } = await open("?digits=1234567&count=7&target=0&run=1");
  await runEnded(page);
  const want = command(["1234567", "0"]);
  assert.ok(want.exact < want.count);
  assert.match(
    await statusText(page),
    new RegExp(`^${count(want.count)} lines, ${count(want.exact)} exact, `),
  );
  await painted(page);
  // The first line, (1/234567), is 1/234567 exactly: not 0.
  assert.equal(
    await page.$eval("#line-0", (row) => row.title),
    "exact value 1/234567: within 0.00001 of 0, not exact",
  );
  assert.equal(await page.$eval("#line-0 .approx", (mark) => mark.textContent), "≈");
  const exactRow = want.tsv.split("\n").findIndex((row) => row.endsWith("\texact"));
  await page.$eval("#results", (list, i) => (list.scrollTop = i * 24), exactRow);
  await painted(page);
  assert.equal(await page.$eval(`#line-${exactRow}`, (row) => row.querySelector(".approx") === null), true);
});

test("the filter keeps the lines that contain its text, and copy and save take them", async () => {
  const { page } = await open("?digits=123456789&count=9&target=100&run=1");
  await runEnded(page);
  const lines = solve("123456789", "100").split("\n").filter(Boolean);
  for (const needle of ["789", "89", "/", "(-"]) {
    await typeInto(page, "filter", needle);
    const kept = lines.filter((l) => l.includes(needle));
    assert.equal(
      await page.$eval("#filter-count", (e) => e.textContent),
      `${count(kept.length)} of 17,018 lines`,
    );
    assert.equal(await allLines(page), kept.map((l) => l + "\n").join(""), needle);
    const tsv = solve("--format", "tsv", "123456789", "100")
      .split("\n")
      .filter((row) => row.split("\t")[0].includes(needle));
    assert.equal(await saved(page, "tsv"), tsv.map((r) => r + "\n").join(""), needle);
  }
  // With fewest brackets the filter reads the lines as shown.
  await setBox(page, "minimal", true);
  await typeInto(page, "filter", "1+2+3");
  const minimal = solve("--brackets", "minimal", "123456789", "100")
    .split("\n")
    .filter((l) => l.includes("1+2+3"));
  assert.equal(await allLines(page), minimal.map((l) => l + "\n").join(""));
  await typeInto(page, "filter", "");
  assert.equal(await page.$eval("#filter-count", (e) => e.textContent), "");
  assert.equal(await allLines(page), solve("--brackets", "minimal", "123456789", "100"));
  // Save TSV downloads the file (made a slice at a time: the note says so until it is saved).
  await page.click("#save-tsv");
  await page.waitForFunction(() => !/^Saving /.test(document.getElementById("copy-note").textContent), {
    timeout: 10000,
  });
  assert.equal(await page.$eval("#copy-note", (e) => e.textContent), "Saved numerast-123456789-100.tsv.");
});

test("a chosen line step by step, the last step its exact value", async () => {
  const { page } = await open("?digits=1234567&count=7&target=0&run=1");
  await runEnded(page);
  const rows = solve("--format", "tsv", "1234567", "0")
    .split("\n")
    .filter(Boolean)
    .map((r) => r.split("\t"));
  await page.focus("#results");
  for (let i = 0; i < 30; ++i) {
    await page.keyboard.press("ArrowDown");
    const [line, value, kind] = rows[i];
    assert.equal(await page.$eval("#explain", (e) => e.hidden), false);
    assert.equal(await page.$eval("#explain-line", (e) => e.textContent), line);
    const last = await page.$eval("#explain-steps li:last-child", (li) => [
      li.dataset.exact,
      li.dataset.approx,
    ]);
    assert.equal(last[0], value, line);
    // Only an exact hit has no 80-bit value apart from its exact one.
    if (kind === "exact") assert.equal(last[1], "", line);
    else assert.notEqual(last[1], "", line);
    const said = await page.$eval("#explain-value", (e) => e.textContent);
    assert.equal(
      said,
      kind === "exact" ? "Exactly 0." : `Exact value ${value}: within 0.00001 of 0, not exact.`,
    );
  }
  assert.deepEqual(await page.$$eval("#explain-steps li", (items) => items.length > 0), true);
  // The steps of the first line: 1/234567.
  await page.keyboard.press("Home");
  assert.deepEqual(await page.$$eval("#explain-steps li", (items) => items.map((li) => li.textContent)), [
    "(1/234567): 1 / 234567 = 1/234567; in 80 bits 0.00000426317427430115915711",
  ]);
});

test("the Targets view's fewest brackets: the table and its exports as the command writes them", async () => {
  const { page } = await open("?view=targets&digits=12345&count=5&from=-50&to=300&brackets=minimal&run=1");
  await page.waitForFunction(() => window.numerast.tableRows() > 0, { timeout: 60000 });
  assert.equal(
    await page.evaluate(() => window.numerast.tableTsv()),
    solve("--brackets", "minimal", "--", "12345", "-50..300"),
  );
  assert.equal(
    await page.evaluate(() => window.numerast.tableJson()),
    solve("--brackets", "minimal", "--format", "json", "--", "12345", "-50..300"),
  );
  await setBox(page, "t-minimal", false);
  assert.equal(await page.evaluate(() => window.numerast.tableTsv()), solve("--", "12345", "-50..300"));
  // A row opened in Solve takes the Targets view's rules and the switch along.
  await page.goto(
    `${site.origin}/index.html?view=targets&digits=1234&count=4&from=0&to=30&signs=%2B*&brackets=minimal&run=1`,
  );
  await ready(page);
  await page.waitForFunction(() => window.numerast.tableRows() > 0, { timeout: 60000 });
  await page.focus("#table");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("Enter");
  assert.equal(await page.evaluate(() => document.activeElement.id), "results");
  assert.match(page.url(), /signs=%2B\*/);
  assert.match(page.url(), /brackets=minimal/);
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("--brackets", "minimal", "--signs", "+*", "--", "1234", "0"));
});

test("a phone, a high zoom and the dark scheme", async () => {
  // 390 px: the table's lines are not cut; the table scrolls as a whole.
  const phone = await open("?view=targets&digits=123456789&count=9&from=0&to=100&run=1", {
    width: 390,
    height: 844,
  });
  await phone.page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, {
    timeout: 120000,
  });
  await painted(phone.page);
  const fit = await phone.page.evaluate(() => {
    const table = document.getElementById("table");
    const box = table.getBoundingClientRect();
    let widest = 0;
    for (const cell of table.querySelectorAll(".vrow:not(.head):not([hidden]) span:nth-child(3)")) {
      const range = document.createRange();
      range.selectNodeContents(cell);
      widest = Math.max(widest, range.getBoundingClientRect().right - box.left + table.scrollLeft);
      if (getComputedStyle(cell).textOverflow === "ellipsis") return { cut: true };
    }
    const chart = document.getElementById("chart");
    const drawn = chart.querySelector(".plot").getBoundingClientRect().height;
    return { cut: false, widest, scrollWidth: table.scrollWidth, chart: chart.clientHeight, drawn };
  });
  assert.equal(fit.cut, false);
  assert.ok(fit.widest <= fit.scrollWidth + 1, JSON.stringify(fit));
  assert.ok(fit.drawn >= fit.chart - 4, `the chart fills its box: ${JSON.stringify(fit)}`);
  await phone.page.close();

  // 200% zoom of a 1280 x 800 window: Copy, Copy all and the status in view, no page scroll.
  const zoom = await open("?digits=123456789&count=9&target=100&run=1", {
    width: 640,
    height: 400,
    deviceScaleFactor: 2,
  });
  await runEnded(zoom.page);
  const place = await zoom.page.evaluate(() => ({
    bottom: Math.max(
      ...["copy", "copy-all", "solve-status"].map(
        (id) => document.getElementById(id).getBoundingClientRect().bottom,
      ),
    ),
    height: innerHeight,
    scroll: document.scrollingElement.scrollHeight,
  }));
  assert.ok(place.bottom <= place.height, JSON.stringify(place));
  assert.ok(place.scroll <= place.height, JSON.stringify(place));
  await zoom.page.close();

  // Dark: the page and the chart follow the scheme, and text reads well.
  const { page, errors } = await newPage(site);
  await page.emulateMediaFeatures([{ name: "prefers-color-scheme", value: "dark" }]);
  await page.goto(`${site.origin}/index.html?view=targets&digits=1234&count=4&from=0&to=100&run=1`);
  await ready(page);
  await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, { timeout: 60000 });
  const colours = await page.evaluate(() => {
    const rgb = (text) =>
      text
        .match(/\d+(\.\d+)?/g)
        .slice(0, 3)
        .map(Number);
    const luminance = ([r, g, b]) => {
      const c = [r, g, b].map((v) => {
        const s = v / 255;
        return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
      });
      return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
    };
    const contrast = (a, b) => {
      const [hi, lo] = [luminance(a), luminance(b)].sort((x, y) => y - x);
      return (hi + 0.05) / (lo + 0.05);
    };
    const page = rgb(getComputedStyle(document.documentElement).backgroundColor);
    const text = rgb(getComputedStyle(document.documentElement).color);
    const box = rgb(getComputedStyle(document.getElementById("chart")).backgroundColor);
    const line = rgb(
      getComputedStyle(document.documentElement)
        .getPropertyValue("--chart-line")
        .trim()
        .replace(
          /^#(..)(..)(..)$/,
          (_m, r, g, b) => `${parseInt(r, 16)},${parseInt(g, 16)},${parseInt(b, 16)}`,
        ),
    );
    return { dark: luminance(page) < 0.05, text: contrast(text, page), line: contrast(line, box) };
  });
  assert.equal(colours.dark, true);
  assert.ok(colours.text >= 7, JSON.stringify(colours));
  assert.ok(colours.line >= 4.5, JSON.stringify(colours));
  assert.deepEqual(errors, []);
});
