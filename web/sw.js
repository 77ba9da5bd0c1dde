// The page's service worker: every file of one build kept in a cache named after that build's
// contents, so the game starts and plays with the network off, from any folder of any static host.
// The build writes the list of files and their digest in place of the line below.
'use strict';
const BUILD = self.OUTPOST_BUILD || { version: 'dev', files: [] };
// One cache per folder the game is served from, so two copies on one host leave each other alone.
const SCOPE = self.registration.scope;
const PREFIX = 'outpost ' + SCOPE + ' ';
const CACHE = PREFIX + BUILD.version;
const urlOf = (file) => new URL(file, SCOPE).href;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Asked of the host, not of the browser's HTTP cache, so a host that only revalidates still
    // hands over this build's bytes.
    await cache.addAll(BUILD.files.map((file) => new Request(urlOf(file), { cache: 'no-cache' })));
    // A game running under the old build keeps running: it loaded every file at its start and
    // asks for none later. The next visit starts the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The build's own files from the cache; anything else (and a file the cache lost) from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  const url = new URL(request.url);
  const base = url.origin + url.pathname;
  if (!base.startsWith(SCOPE)) return;
  // The folder itself and its page with address options (?seed=7) are the one page.
  const file = base.slice(SCOPE.length) || 'index.html';
  if (!BUILD.files.includes(file)) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = await cache.match(urlOf(file));
    return hit || fetch(request);
  })());
});
