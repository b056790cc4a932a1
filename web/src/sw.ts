// The service worker: keeps every file of the site, so that the page opens
// and works offline after the first visit. Only this origin's files are
// ever fetched or kept.
//
// Updates: the browser checks this file past its HTTP cache on every visit;
// a new build installs a new worker, which fetches the files past the HTTP
// cache too (whatever the host's cache headers, a stale copy is never kept
// as new), takes charge at once and removes the caches before the last one.
// The page of the visit that found the update offers a reload; the next
// visit opens the new build. A page still open on the last build asks for
// its workers' files with its build in the address ("?build="), and gets
// them from that build's cache while it is kept.
declare const SITE_FILES: string[];
declare const SITE_VERSION: string;

const sw = self as unknown as ServiceWorkerGlobalScope;
const prefix = "numerast-";
const cacheName = prefix + SITE_VERSION;

sw.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(SITE_FILES.map((file) => new Request(file, { cache: "reload" }))))
      .then(() => sw.skipWaiting()),
  );
});

// Keeps this build's cache and the one made just before it (keys come in
// the order the caches were made).
sw.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) => {
        const others = names.filter((n) => n.startsWith(prefix) && n !== cacheName);
        return Promise.all(others.slice(0, -1).map((n) => caches.delete(n)));
      })
      .then(() => sw.clients.claim()),
  );
});

async function answer(request: Request): Promise<Response> {
  // The page's own files come from the cache (an address's query picks no
  // other file); anything else from the network.
  const build = new URL(request.url).searchParams.get("build");
  if (build && build !== SITE_VERSION && (await caches.has(prefix + build))) {
    const kept = await (await caches.open(prefix + build)).match(request, { ignoreSearch: true });
    if (kept) return kept;
  }
  const kept = await (await caches.open(cacheName)).match(request, { ignoreSearch: true });
  return kept ?? fetch(request);
}

sw.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== sw.location.origin) return;
  event.respondWith(answer(request));
});
