// A new build reaches a returning visitor by the second visit, whatever
// cache headers the static host sends: files dated days back with only
// Last-Modified (as python3 -m http.server serves them), a max-age of an
// hour, or no header at all.
import { test } from "node:test";
import assert from "node:assert/strict";
import { cpSync, mkdtempSync, readFileSync, readdirSync, rmSync, utimesSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { newPage, openSite, ready } from "./browser.mjs";
import { sitePath } from "./native.mjs";

// Puts a build into dir, its files dated `age` seconds back: the built site,
// or (with a heading) a later build, which names itself `build` instead.
function deploy(dir, age, later = null) {
  for (const name of readdirSync(dir)) rmSync(join(dir, name), { recursive: true, force: true });
  cpSync(sitePath, dir, { recursive: true });
  if (later) {
    const html = join(dir, "index.html");
    writeFileSync(html, readFileSync(html, "utf8").replace("<h1>Numerast</h1>", `<h1>${later.heading}</h1>`));
    for (const file of ["main.js", "worker.js", "sw.js"]) {
      const path = join(dir, file);
      writeFileSync(path, readFileSync(path, "utf8").split(later.from).join(later.build));
    }
  }
  const when = new Date(Date.now() - age * 1000);
  for (const name of readdirSync(dir)) utimesSync(join(dir, name), when, when);
}

const heading = (page) => page.$eval("h1", (h) => h.textContent);

for (const caching of ["last-modified", "max-age", "none"]) {
  test(`a new build comes by the second visit (${caching})`, async () => {
    const dir = mkdtempSync(join(tmpdir(), "numerast-site-"));
    deploy(dir, 2 * 24 * 3600);
    const site = await openSite(dir, { caching });
    try {
      const { page, errors } = await newPage(site);
      await page.goto(`${site.origin}/index.html`);
      await ready(page);
      await page.evaluate(() => navigator.serviceWorker.ready);
      await page.reload();
      await ready(page);
      assert.equal(await heading(page), "Numerast");
      const first = await page.evaluate(() => window.numerast.build);

      deploy(dir, 300, { heading: "Numerast, the next build", from: first, build: "0123456789abcdef" });
      // First visit after it: the old build, which finds the new one and says so.
      await page.goto(`${site.origin}/index.html`);
      await ready(page);
      await page.waitForFunction(() => !document.getElementById("update").hidden, { timeout: 60000 });
      // The old page still runs, on its own build's files.
      await page.click("#run");
      await page.waitForFunction(
        () => /^11 lines/.test(document.getElementById("solve-status").textContent),
        {
          timeout: 30000,
        },
      );
      // Second visit: the new build.
      await page.goto(`${site.origin}/index.html`);
      await ready(page);
      assert.equal(await heading(page), "Numerast, the next build");
      assert.equal(await page.evaluate(() => window.numerast.build), "0123456789abcdef");
      const kept = await page.evaluate(async () =>
        (await caches.keys()).filter((n) => n.startsWith("numerast-")),
      );
      assert.ok(kept.includes("numerast-0123456789abcdef") && kept.length <= 2, kept.join(" "));
      assert.deepEqual(errors, []);
      await page.close();
    } finally {
      await site.close();
      rmSync(dir, { recursive: true, force: true });
    }
  });
}
