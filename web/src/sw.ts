// The service worker: keeps every file of the site, so that the page opens
// and works offline after the first visit. Only this origin's files are
// ever fetched or kept.
declare const SITE_FILES: string[];
declare const SITE_VERSION: string;

const sw = self as unknown as ServiceWorkerGlobalScope;
const cacheName = `numerast-${SITE_VERSION}`;

sw.addEventListener("install", (event) => {
  event.waitUntil(
    caches
      .open(cacheName)
      .then((cache) => cache.addAll(SITE_FILES))
      .then(() => sw.skipWaiting()),
  );
});

sw.addEventListener("activate", (event) => {
  event.waitUntil(
    caches
      .keys()
      .then((names) =>
        Promise.all(
          names.filter((n) => n.startsWith("numerast-") && n !== cacheName).map((n) => caches.delete(n)),
        ),
      )
      .then(() => sw.clients.claim()),
  );
});

sw.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== sw.location.origin) return;
  // The page's own files come from the cache (an address's query picks no
  // other file); anything else from the network.
  event.respondWith(
    caches.open(cacheName).then(async (cache) => {
      const kept = await cache.match(request, { ignoreSearch: true });
      return kept ?? fetch(request);
    }),
  );
});
