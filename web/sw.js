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

// The pages this worker served, and the cache of the build before it, which pages opened before
// this worker took over keep using: a page never mixes the files of two builds, even when the new
// build arrives while it loads.
const served = new Set();
let previous = null;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Revalidated with the host, not taken from the browser's HTTP cache unasked, so a host that
    // only revalidates still hands over this build's bytes (an unchanged file costs a 304).
    await cache.addAll(BUILD.files.map((file) => new Request(urlOf(file), { cache: 'no-cache' })));
    // A game running under the old build keeps running: nothing reloads it, and it asks for no
    // file after its start. The next visit starts the new build.
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    const others = (await caches.keys()).filter((name) => name.startsWith(PREFIX) && name !== CACHE);
    // The newest of the others served the pages open now; anything older goes at once.
    previous = others.length ? others[others.length - 1] : null;
    for (const name of others) if (name !== previous) await caches.delete(name);
    await self.clients.claim();
  })());
});

// Once every open page is one this worker served, the caches of older builds go.
async function forgetOlderBuilds() {
  const open = await self.clients.matchAll({ includeUncontrolled: true, type: 'window' });
  if (!open.every((client) => served.has(client.id))) return;
  for (const name of await caches.keys()) if (name.startsWith(PREFIX) && name !== CACHE) await caches.delete(name);
  previous = null;
}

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
  const navigation = request.mode === 'navigate';
  if (navigation && event.resultingClientId) served.add(event.resultingClientId);
  const older = !navigation && previous && event.clientId && !served.has(event.clientId);
  event.respondWith((async () => {
    const hit = (older && (await caches.match(urlOf(file), { cacheName: previous }))) ||
                (await caches.match(urlOf(file), { cacheName: CACHE }));
    return hit || fetch(request);
  })());
  if (navigation) event.waitUntil(forgetOlderBuilds());
});
