// Headless Chromium (Debian's) on a site served from 127.0.0.1, for the
// end-to-end tests, the benchmark and the screenshots.
import puppeteer from "puppeteer-core";
import { serve } from "../../serve.mjs";

export async function openSite(dir, options) {
  const server = await serve(dir, 0, options);
  const origin = `http://127.0.0.1:${server.address().port}`;
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
    headless: true, // the new headless mode
    args: ["--no-sandbox", "--disable-dev-shm-usage", "--no-first-run", "--disable-background-networking"],
  });
  const close = async () => {
    await browser.close().catch(() => {});
    await new Promise((done) => server.close(done));
  };
  return { server, origin, browser, close };
}

// A new page that records every request that leaves the origin, and every
// error the page reports.
export async function newPage(site, viewport = { width: 1000, height: 800 }) {
  const page = await site.browser.newPage();
  await page.setViewport(viewport);
  const foreign = [];
  const errors = [];
  page.on("request", (request) => {
    const url = request.url();
    if (!url.startsWith(site.origin) && !url.startsWith("blob:") && !url.startsWith("data:"))
      foreign.push(url);
  });
  page.on("pageerror", (error) => errors.push(String(error)));
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(message.text());
  });
  return { page, foreign, errors };
}

// A new page on the site's index.html with the query, once it is ready.
export async function openPage(site, query = "", viewport = undefined) {
  const opened = await newPage(site, viewport);
  await opened.page.goto(`${site.origin}/index.html${query}`);
  await ready(opened.page);
  return opened;
}

export async function ready(page) {
  await page.waitForFunction(() => document.documentElement.dataset.ready === "true", { timeout: 20000 });
}

// Resolves once the page has drawn its next frames: lists and tables redraw
// their rows on an animation frame, not in the handler that changed them.
export const painted = (page) =>
  page.evaluate(
    () => new Promise((done) => requestAnimationFrame(() => requestAnimationFrame(() => done()))),
  );

export const statusText = (page, id = "solve-status") =>
  page.$eval(`#${id}`, (element) => element.textContent ?? "");

// Waits until the Solve view's run has ended (the status says how long it took).
export async function runEnded(page, timeout = 120000) {
  await page.waitForFunction(
    () => !window.numerast.solving() && /\d s$/.test(document.getElementById("solve-status").textContent),
    { timeout, polling: 50 },
  );
}

// Every line of the Solve view's list, read from the page's copy of them.
export async function allLines(page) {
  return page.evaluate(async () => {
    let text = "";
    const original = navigator.clipboard.writeText;
    navigator.clipboard.writeText = async (t) => {
      text = t;
    };
    document.getElementById("copy-all").click();
    await new Promise((done) => setTimeout(done, 50));
    navigator.clipboard.writeText = original;
    return text;
  });
}

// Every task over 50 ms on the page's thread from the start of each
// document, kept as [start, duration] in window.longTasks.
export async function watchTasks(page) {
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.longTasks.push([entry.startTime, entry.duration]);
    }).observe({ type: "longtask", buffered: true });
  });
}

// The longest task since the mark `since` (or since the document's start), in ms.
export const longestTask = (page, since = null) =>
  page.evaluate((mark) => {
    const from = mark ? (performance.getEntriesByName(mark)[0]?.startTime ?? 0) : 0;
    return Math.round(Math.max(0, ...window.longTasks.filter(([at]) => at >= from).map(([, ms]) => ms)));
  }, since);

// Puts text into a field as a paste does: at once, with one input event.
export const typeInto = (page, id, text) =>
  page.$eval(
    `#${id}`,
    (input, value) => {
      input.value = value;
      input.dispatchEvent(new Event("input", { bubbles: true }));
    },
    text,
  );
