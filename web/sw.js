// The page's service worker: keeps the page and its data on the device from the first visit, so
// that the game loads and plays without a network. The network comes first while there is one
// (a new build is taken at once, its script and its code always together); the kept copy
// answers when there is none.
const CACHE = 'pradera';
const FILES = ['pradera.html', 'pradera.js', 'pradera.wasm', 'pradera.data', 'manifest.webmanifest',
  'icon-192.png', 'icon-512.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then((response) => {
    if (response.ok && FILES.some((f) => new URL(request.url).pathname.endsWith('/' + f))) {
      const copy = response.clone();
      caches.open(CACHE).then((cache) => cache.put(request.url.split('?')[0], copy));
    }
    return response;
  }).catch(() => caches.match(request, { ignoreSearch: true }).then((kept) => kept || Response.error())));
});
