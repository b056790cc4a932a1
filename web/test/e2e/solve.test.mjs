// The Solve view in headless Chromium against the native command.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { allLines, newPage, openSite, ready, runEnded, statusText, typeInto } from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

async function open(query = "") {
  const opened = await newPage(site);
  await opened.page.goto(`${site.origin}/index.html${query}`);
  await ready(opened.page);
  return opened;
}

test("the defaults and nine digits list the command's lines, in its order", async () => {
  const { page, errors, foreign } = await open();
  assert.deepEqual(
    await page.$eval("#solve-form", (form) => [...form.querySelectorAll("input")].map((i) => i.value)),
    ["6", "100", "123456"],
  );
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run");
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456", "100"));
  assert.match(await statusText(page), /^11 lines, 11 exact, \d+\.\d\d s$/);

  // The link of the nine-digit run starts it when opened.
  await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=100&run=1`);
  await ready(page);
  await runEnded(page);
  assert.match(await statusText(page), /^17,018 lines, 17,018 exact, \d+\.\d\d s$/);
  assert.equal(await allLines(page), solve("123456789", "100"));
  assert.deepEqual(
    await page.$$eval("#solve progress", (bars) => bars.map((b) => b.value)),
    [0, 0],
    "both bars at 0 after the run",
  );
  assert.deepEqual(errors, []);
  assert.deepEqual(foreign, []);
});

test("targets are read as the window reads them", async () => {
  // "$6", "0x6", "+6" and " 6" are 6; "6 " reads 6 as well; "-$6" reads 0.
  const cases = [
    ["%246", "6"],
    ["0x6", "6"],
    ["%2B6", "6"],
    ["%206", "6"],
    ["6%20", "6"],
    ["-5", "-5"],
  ];
  const { page } = await open();
  for (const [typed, meant] of cases) {
    // Typed text that is not a plain number is taken as typed input is (no refusal).
    await page.goto(`${site.origin}/index.html?digits=1234&count=4&full=0`);
    await ready(page);
    await page.$eval(
      "#target",
      (input, text) => {
        input.value = decodeURIComponent(text);
        input.dispatchEvent(new Event("input", { bubbles: true }));
      },
      typed,
    );
    await page.click("#run");
    await runEnded(page);
    assert.equal(await allLines(page), solve("1234", "--", meant), typed);
  }
  // A number followed by other text reads as that number, and says so.
  await page.$eval("#target", (input) => {
    input.value = "12a";
    input.dispatchEvent(new Event("input", { bubbles: true }));
  });
  assert.equal(await page.$eval("#target-reads", (e) => e.textContent), "reads as 12");
  // What the window would read as 0 for want of a number, or cut, is refused
  // beside the field (as in a link), and no run starts on it.
  for (const typed of ["-$10", "abc", "", "１２３", "99999999999"]) {
    await page.$eval(
      "#target",
      (input, text) => {
        input.value = text;
        input.dispatchEvent(new Event("input", { bubbles: true }));
      },
      typed,
    );
    assert.equal(
      await page.$eval("#target-reads", (e) => e.textContent),
      "Type a whole number from -2147483648 to 2147483647.",
      typed,
    );
    const before = await statusText(page);
    await page.click("#run");
    assert.equal(await page.$eval("#run", (b) => b.textContent), "Run", typed);
    assert.equal(await statusText(page), before, typed);
  }
});

test("Stop mid-run keeps the lines found so far, ends at once, and Run starts afresh", async () => {
  const { page } = await open("?digits=123456789&count=9&target=0");
  const expected = solve("123456789", "0");
  await page.click("#run");
  await page.waitForFunction(() => document.querySelectorAll("#results .vrow:not([hidden])").length > 5, {
    timeout: 30000,
    polling: 10,
  });
  const stopTook = await page.evaluate(async () => {
    const button = document.getElementById("run");
    const t0 = performance.now();
    button.click();
    return { ms: performance.now() - t0, caption: button.textContent };
  });
  assert.equal(stopTook.caption, "Run");
  const kept = await allLines(page);
  assert.ok(kept.length > 0 && kept.length < expected.length);
  assert.ok(expected.startsWith(kept), "the kept lines are the run's first lines");
  assert.match(await statusText(page), /^Stopped: [\d,]+ lines?, [\d,]+ exact, \d+\.\d\d s$/);
  await new Promise((done) => setTimeout(done, 300));
  assert.equal(await allLines(page), kept, "nothing is added after the stop");
  // A new run on fresh workers.
  await typeInto(page, "target", "100");
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("123456789", "100"));
});

test("input the search cannot take is refused with the reason next to the field", async () => {
  const { page } = await open();
  const reasons = () =>
    page.evaluate(() => ({
      count: document.getElementById("count-reason").textContent,
      digits: document.getElementById("digits-reason").textContent,
      target: document.getElementById("target-reads").textContent,
      status: document.getElementById("solve-status").textContent,
      caption: document.getElementById("run").textContent,
    }));
  const typed = (id, text) => typeInto(page, id, text);
  const cases = [
    [
      { count: "12", digits: "123456789" },
      { count: "Use 1 to 9 digits.", digits: "" },
    ],
    [
      { count: "4", digits: "12" },
      { count: "", digits: "Type at least 4 digits." },
    ],
    [
      { count: "3", digits: "1a3" },
      { count: "", digits: "Use only the digits 0 to 9." },
    ],
    [
      { count: "3", digits: "" },
      { count: "", digits: "Type the digits to use." },
    ],
  ];
  for (const [input, want] of cases) {
    await typed("digits", input.digits);
    await typed("count", input.count);
    await page.click("#run");
    const got = await reasons();
    assert.equal(got.count, want.count, JSON.stringify(input));
    assert.equal(got.digits, want.digits, JSON.stringify(input));
    assert.equal(got.caption, "Run", "no run starts");
  }
  // Typed digits set the count; the count never deletes any of them.
  await typed("count", "6");
  await typed("digits", "123456789");
  assert.equal(await page.$eval("#count", (i) => i.value), "9");
  for (let i = 0; i < 3; ++i) await page.click("#count-down");
  assert.equal(await page.$eval("#count", (i) => i.value), "6");
  assert.equal(await page.$eval("#digits", (i) => i.value), "123456789");
  assert.equal(await page.$eval("#digits-uses", (e) => e.textContent), "uses 123456 of 123456789");
  for (let i = 0; i < 3; ++i) await page.click("#count-up");
  assert.equal(await page.$eval("#count", (i) => i.value), "9");
  assert.equal(await page.$eval("#digits", (i) => i.value), "123456789");
  assert.equal(await page.$eval("#digits-uses", (e) => e.textContent), "");
  await typed("count", "4");
  await typed("count", "abc");
  assert.equal(await page.$eval("#count-reason", (e) => e.textContent), "Use 1 to 9 digits.");
  await page.click("#run");
  assert.equal(await page.$eval("#run", (b) => b.textContent), "Run", "a refused count starts nothing");
  await page.focus("#count");
  await page.keyboard.press("ArrowUp");
  assert.equal(await page.$eval("#count", (i) => i.value), "5", "the arrows step from the count in use");
  assert.equal(await page.$eval("#count-reason", (e) => e.textContent), "");
  assert.equal(await page.$eval("#digits", (i) => i.value), "123456789");

  // Links with values the page cannot take start no run and say why.
  for (const [query, field, reason] of [
    ["?count=abc&run=1", "count", "Use 1 to 9 digits."],
    ["?digits=12a&count=3&run=1", "digits", "Use only the digits 0 to 9."],
    ["?target=12a&run=1", "target", "Type a whole number from -2147483648 to 2147483647."],
  ]) {
    await page.goto(`${site.origin}/index.html${query}`);
    await ready(page);
    await new Promise((done) => setTimeout(done, 100));
    const got = await reasons();
    assert.equal(got[field], reason, query);
    assert.equal(got.caption, "Run", query);
    assert.equal(await page.$$eval("#results .vrow:not([hidden])", (rows) => rows.length), 0, query);
  }
});

test("odd addresses open the page without an error and start nothing they should not", async () => {
  const { page, errors } = await open();
  for (const query of [
    "?%",
    "?digits=%F0%9F%98%80&count=%00&run=1",
    "?view=targets&from=-2147483649&to=2147483648&run=1",
    "?count=9&count=1&digits=1&digits=123456789&target=&run=1",
    "?__proto__=1&constructor=2&run=yes",
    "?" + "digits=9&".repeat(500) + "run=1",
    "?target=" + "9".repeat(5000) + "&run=1",
  ]) {
    await page.goto(`${site.origin}/index.html${query}`);
    await ready(page);
    await page.waitForFunction(() => !window.numerast.solving(), { timeout: 60000 });
  }
  assert.deepEqual(errors, []);
});
