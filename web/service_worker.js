// The page offline: this worker keeps every file of one build in a cache named after the build's
// content (the version below, written by the build with the list of files) and serves the page
// from it, the network only for what it does not hold. A new build is a new worker: it fills a
// cache of its own, whole, and waits until the page lets it take over (the page offers a reload);
// then it removes the older caches, so the page never runs on a mix of two builds' files.
'use strict';

const kVersion = '@VRCHOVAR_PAGE_VERSION@';
const kFiles = [@VRCHOVAR_PAGE_FILES@];
const kCache = 'vrchovar-' + kVersion;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then(
      (cache) => cache.addAll(kFiles.map((file) => new Request(file, {cache: 'reload'})))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
                      .then((names) => Promise.all(names.filter((name) => name !== kCache)
                                                       .map((name) => caches.delete(name))))
                      .then(() => self.clients.claim()));
});

// The page asks a waiting worker to take over once the user has chosen to reload.
self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
});

self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(kCache)
                        .then((cache) => cache.match(event.request, {ignoreSearch: true}))
                        .then((cached) => cached || fetch(event.request)));
});
