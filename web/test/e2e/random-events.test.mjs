// Random events on the page from a fixed seed: clicks, keys, typing, pastes,
// view switches, links, Run and Stop in any order. Nothing may throw or
// log an error, and afterwards a run gives exactly the command's lines.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import {
  allLines,
  newPage,
  openSite,
  ready,
  runEnded,
  typeInto,
  watchTasks,
  longestTask,
} from "./browser.mjs";
import { sitePath, solve } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

// mulberry32: a small generator, the same events on every run.
function generator(seed) {
  let a = seed >>> 0;
  return () => {
    a = (a + 0x6d2b79f5) >>> 0;
    let t = a;
    t = Math.imul(t ^ (t >>> 15), t | 1);
    t ^= t + Math.imul(t ^ (t >>> 7), t | 61);
    return ((t ^ (t >>> 14)) >>> 0) / 4294967296;
  };
}

const buttons = [
  "#run",
  "#run",
  "#count-up",
  "#count-down",
  "#tab-solve",
  "#tab-targets",
  "#full-list",
  "#copy",
  "#copy-all",
  "#compute",
  "#compute",
  "#t-exact",
  "#t-nolead",
  "#t-sign-0",
  "#t-sign-2",
  "#t-full-list",
  "#log-scale",
  '#table .head button[data-key="ways"]',
  "#results",
  "#table",
];
const fields = ["count", "target", "digits", "t-digits", "t-count", "t-from", "t-to"];
const pieces = ["1", "9", "0", "12", "345", "-", "+", "$", "x", " ", "a", "１", "99999999999", "", "\t"];
const keys = ["ArrowUp", "ArrowDown", "Enter", "Tab", "Home", "End", "PageDown", "Escape", "Backspace", " "];
const links = [
  "?digits=1234567&count=7&target=100&run=1",
  "?digits=123456789&count=0&target=100",
  "?run=2&full=yes",
  "?view=targets&digits=12345678&count=8&from=-2147483648&to=2147483647&run=1",
  "?view=targets&digits=1234&from=5&to=1&run=1",
  "?target=abc&run=1",
];

test("random events from a fixed seed leave the page working and its answers exact", async (t) => {
  const { page, errors } = await newPage(site);
  await watchTasks(page);
  await page.goto(`${site.origin}/index.html`);
  await ready(page);
  const random = generator(24);
  const pick = (list) => list[Math.floor(random() * list.length)];
  const visible = (selector) =>
    page.$eval(selector, (e) => e.getClientRects().length > 0 && !e.closest("[hidden]")).catch(() => false);
  for (let step = 0; step < 160; ++step) {
    const roll = random();
    if (roll < 0.35) {
      const selector = pick(buttons);
      if (await visible(selector)) await page.click(selector).catch(() => {});
    } else if (roll < 0.55) {
      const id = pick(fields);
      if (await visible(`#${id}`)) {
        await page.focus(`#${id}`);
        if (random() < 0.5) await page.keyboard.press("End");
        await page.keyboard.type(pick(pieces));
      }
    } else if (roll < 0.65) {
      // A paste replaces the text at once.
      const id = pick(fields);
      const text = pick(pieces) + pick(pieces) + pick(pieces);
      await page.$eval(
        `#${id}`,
        (input, value) => {
          input.value = value;
          input.dispatchEvent(new InputEvent("input", { bubbles: true, inputType: "insertFromPaste" }));
        },
        text,
      );
    } else if (roll < 0.85) {
      await page.keyboard.press(pick(keys));
    } else if (roll < 0.9) {
      await page.goto(`${site.origin}/index.html${pick(links)}`);
      await ready(page);
    } else {
      await new Promise((done) => setTimeout(done, Math.floor(random() * 300)));
    }
  }
  // Whatever is running is stopped; then a run from the form.
  for (const id of ["run", "compute"]) {
    await page.$eval(`#${id}`, (b) => b.textContent.trim() === "Stop" && b.click());
  }
  await page.click("#tab-solve");
  await typeInto(page, "digits", "1234567");
  await typeInto(page, "count", "7");
  await typeInto(page, "target", "100");
  if (await page.$eval("#full-list", (box) => box.checked)) await page.click("#full-list");
  await new Promise((done) => setTimeout(done, 600));
  await page.click("#run");
  await runEnded(page);
  assert.equal(await allLines(page), solve("1234567", "100"));
  assert.deepEqual(errors, []);
  // How long the page's thread was held at most: a figure for the benchmark's
  // goal (200 ms), not a check, as the machine's load decides it here.
  t.diagnostic(`longest task: ${await longestTask(page)} ms`);
});
