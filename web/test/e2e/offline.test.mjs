// The page installs itself (manifest, service worker) and works offline
// after the first visit.
import { after, before, test } from "node:test";
import assert from "node:assert/strict";
import { newPage, openSite, ready, runEnded, statusText } from "./browser.mjs";
import { sitePath } from "./native.mjs";

let site;
before(async () => (site = await openSite(sitePath)));
after(async () => site?.close());

test("a reload while offline still runs, from the service worker's copies", async () => {
  const { page, errors } = await newPage(site);
  await page.goto(`${site.origin}/index.html`);
  await ready(page);
  await page.evaluate(async () => {
    await navigator.serviceWorker.ready;
  });
  // The first visit's page is not yet controlled; a reload is.
  await page.reload();
  await ready(page);
  assert.ok(await page.evaluate(() => navigator.serviceWorker.controller !== null));
  const manifest = await page.evaluate(async () => (await fetch("manifest.webmanifest")).json());
  assert.equal(manifest.display, "standalone");
  assert.ok(manifest.icons.some((icon) => icon.sizes === "512x512"));

  await page.setOfflineMode(true);
  await page.goto(`${site.origin}/index.html?digits=123456789&count=9&target=100&run=1`);
  await ready(page);
  await runEnded(page);
  assert.match(await statusText(page), /^17,018 lines/);
  await page.setOfflineMode(false);
  assert.deepEqual(errors, []);
});
