// The page's offline copy: every file of the page, cached when the worker installs, and
// served from the cache first. The cache is named after the files' content (the build
// writes the name and the list), so a new build replaces the old copy whole.
'use strict';

const CACHE = 'wingline-@WINGLINE_CACHE_VERSION@';
const FILES = [
  @WINGLINE_CACHED_FILES@
];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) { return cache.addAll(FILES); })
                      .then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) { return name.startsWith('wingline-') && name !== CACHE; })
                            .map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

// The page's own files come from the cache (the address's query names a replay, not
// another page); anything else, replays among them, from the network.
self.addEventListener('fetch', function (event) {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(request, {ignoreSearch: true}).then(function (hit) { return hit || fetch(request); });
  }));
});
