// Takes the README's pictures of the page in headless Chromium:
// node screenshot.mjs SITE SOLVE_PNG TARGETS_PNG PHONE_PNG
import { newPage, openSite, ready } from "./test/e2e/browser.mjs";

const [site, solvePng, targetsPng, phonePng] = process.argv.slice(2);
const server = await openSite(site);
try {
  const { page } = await newPage(server, { width: 900, height: 640 });
  await page.goto(`${server.origin}/index.html?digits=123456789&count=9&target=100&run=1`);
  await ready(page);
  await page.waitForFunction(() => !window.numerast.solving(), { timeout: 120000 });
  await page.click("#results");
  for (let i = 0; i < 3; ++i) await page.keyboard.press("ArrowDown");
  await page.screenshot({ path: solvePng });

  await page.setViewport({ width: 1000, height: 1150 });
  await page.goto(`${server.origin}/index.html?view=targets&digits=123456789&count=9&from=0&to=1000&run=1`);
  await ready(page);
  await page.waitForFunction(() => performance.getEntriesByName("table-end").length > 0, { timeout: 120000 });
  const box = await page.$eval("#chart .plot-over", (e) => {
    const r = e.getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  });
  await page.mouse.move(box.x + box.width * 0.1, box.y + box.height * 0.5);
  await page.screenshot({ path: targetsPng });

  const phone = await newPage(server, { width: 360, height: 740, deviceScaleFactor: 1 });
  await phone.page.goto(`${server.origin}/index.html?digits=123456&count=6&target=100&run=1`);
  await ready(phone.page);
  await phone.page.waitForFunction(() => !window.numerast.solving(), { timeout: 60000 });
  await phone.page.screenshot({ path: phonePng });
} finally {
  await server.close();
}
