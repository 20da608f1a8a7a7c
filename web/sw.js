// The service worker: keeps one build of the game (the files listed below, checked against
// their hashes) in a cache named for that build, and answers from it, so the game starts
// without the network. A new build is fetched whole into a cache of its own; only when every
// file has arrived and matches does it replace the old one, at once and entirely.
'use strict';
const BUILD = {}; // written by web/site.cjs: { version, files: { name: sha-256 hex } }
const CACHE = 'brickvolley-' + BUILD.version;

const hex = (buf) => Array.from(new Uint8Array(buf), (b) => b.toString(16).padStart(2, '0')).join('');

async function install() {
  const cache = await caches.open(CACHE);
  try {
    for (const [name, hash] of Object.entries(BUILD.files)) {
      // Revalidated, never taken from the HTTP cache unchecked; the server's copy must be
      // this build's, or the whole install fails and the build before stays.
      const response = await fetch(name + '?v=' + BUILD.version, { cache: 'no-cache', credentials: 'same-origin' });
      if (!response.ok) throw new Error(name + ': ' + response.status);
      const got = hex(await crypto.subtle.digest('SHA-256', await response.clone().arrayBuffer()));
      if (got !== hash) throw new Error(name + ' is not of build ' + BUILD.version);
      await cache.put(name, response);
    }
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => event.waitUntil(install()));

// A page tells a waiting build to take over once it has everything of its own.
self.addEventListener('message', (event) => {
  if (event.data === 'take-over') self.skipWaiting();
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((keys) =>
    Promise.all(keys.filter((k) => k.startsWith('brickvolley-') && k !== CACHE).map((k) => caches.delete(k)))));
});

// This build's files from its cache (opened once for all the requests of a visit): a request
// for another build's file (a page of that build still loading) and anything else go to the
// network.
let opened = null;
async function answer(request, name) {
  try {
    if (!opened) opened = caches.open(CACHE);
    const hit = await (await opened).match(name);
    if (hit) return hit;
  } catch {
    opened = null;  // tried again at the next request
  }
  return fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  const url = new URL(request.url);
  const scope = new URL(self.registration.scope);
  if (request.method !== 'GET' || url.origin !== scope.origin || !url.pathname.startsWith(scope.pathname)) return;
  let name = url.pathname.slice(scope.pathname.length);
  if (request.mode === 'navigate' && (name === '' || name === 'index.html')) name = 'index.html';
  const version = url.searchParams.get('v');
  if (!(name in BUILD.files) || (version && version !== BUILD.version)) return;
  event.respondWith(answer(request, name));
});
