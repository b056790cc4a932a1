// The page's first paint shows the form with the engine's defaults, before
// any script has run; Run waits for the engine.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { newPage, openSite, ready } from "./browser.mjs";
import { sitePath } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

const form = (page) =>
  page.evaluate(() => ({
    count: document.getElementById("count").value,
    target: document.getElementById("target").value,
    digits: document.getElementById("digits").value,
    tDigits: document.getElementById("t-digits").value,
    tCount: document.getElementById("t-count").value,
    from: document.getElementById("t-from").value,
    to: document.getElementById("t-to").value,
    run: document.getElementById("run").textContent.trim(),
    runDisabled: document.getElementById("run").disabled,
  }));

test("the static page carries the engine's defaults, and Run reads Loading… until the engine is there", async () => {
  const { page } = await newPage(site);
  await page.setJavaScriptEnabled(false);
  await page.goto(`${site.origin}/index.html`);
  const painted = await form(page);
  await page.setJavaScriptEnabled(true);
  await page.goto(`${site.origin}/index.html`);
  await ready(page);
  const d = await page.evaluate(() => window.numerast.defaults);
  assert.deepEqual(painted, {
    count: String(d.digitCount),
    target: String(d.target),
    digits: d.digits,
    tDigits: d.digits,
    tCount: String(d.digitCount),
    from: String(d.from),
    to: String(d.to),
    run: "Loading…",
    runDisabled: true,
  });
  const loaded = await form(page);
  assert.equal(loaded.run, "Run");
  assert.equal(loaded.runDisabled, false);
});

test("what is typed before the engine has loaded is kept", async () => {
  // A first visit (no service worker yet), whose engine comes late.
  const context = await site.browser.createBrowserContext();
  const page = await context.newPage();
  await page.setRequestInterception(true);
  let release;
  const held = new Promise((done) => (release = done));
  page.on("request", async (request) => {
    if (request.url().includes("numerast-engine.wasm")) await held;
    request.continue().catch(() => {});
  });
  await page.goto(`${site.origin}/index.html`, { waitUntil: "domcontentloaded" });
  await page.focus("#target");
  await page.keyboard.press("End");
  await page.keyboard.type("7");
  assert.equal(await page.$eval("#run", (b) => b.textContent.trim()), "Loading…");
  release();
  await ready(page);
  assert.equal(await page.$eval("#target", (i) => i.value), "1007");
  await context.close();
});
