// The service worker: every file of the page is kept on the first visit, and served from there after it,
// so that the page starts with no network. Everything is named relative to the page's own folder, so the
// page works from any host and under any path.
export {};
declare const self: ServiceWorkerGlobalScope;
declare const PAGE_FILES: string[];   // filled in by the build
declare const PAGE_VERSION: string;   // a digest of those files

const prefix = `korvane:${self.registration.scope}:`;
const cacheName = prefix + PAGE_VERSION;
const urls = PAGE_FILES.map((file) => new URL(file, self.registration.scope).href);

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(urls)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys()) if (name.startsWith(prefix) && name !== cacheName) await caches.delete(name);
    await self.clients.claim();
  })());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(self.registration.scope)) return;
  event.respondWith((async () => {
    const cache = await caches.open(cacheName);
    // The page itself is kept under its folder's address, whatever the query.
    const kept = request.mode === 'navigate'
      ? await cache.match(self.registration.scope)
      : await cache.match(request, { ignoreSearch: true });
    return kept ?? fetch(request);
  })());
});
