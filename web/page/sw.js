// The book's service worker: keeps every file of the book (the program, its
// assets, the page, the shelf's catalogue and covers) so that later visits
// work offline. The list and the version are filled in by web/make-site.py;
// a new build makes a new cache and drops the old one.
'use strict';
const VERSION = '__VERSION__';
const FILES = __FILES__;
const CACHE = 'vesutarvok-' + VERSION;
// Asked afresh first (the shelf follows the catalogue), the kept copy when offline.
const FRESH_FIRST = /\/dlc\//;

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
    .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('vesutarvok-') && name !== CACHE; })
      .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function fromNetwork(request, cache) {
  return fetch(request).then(function (response) {
    if (response.ok && response.type === 'basic') cache.put(request, response.clone());
    return response;
  });
}

self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    // The page itself is one file whatever its parameters.
    const key = new URL(request.url).pathname.endsWith('/') ? new URL('index.html', request.url).href : request;
    if (FRESH_FIRST.test(request.url)) {
      return fromNetwork(request, cache).catch(function () {
        return cache.match(request).then(function (kept) { return kept || Response.error(); });
      });
    }
    return cache.match(key, { ignoreSearch: true }).then(function (kept) {
      return kept || fromNetwork(request, cache);
    });
  }));
});
