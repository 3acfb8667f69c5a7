// Keeps the page's files so that the game opens again without a connection once it has
// loaded once. Each build's files are kept together under the build's own version (the
// build writes it in below, from the files themselves), and a page is only ever served
// from one build's files: a new build's worker fetches all of its files first and takes
// over only when no page of the old build is open, so the next visit gets every new file
// and never a mix of two builds.
'use strict';

const VERSION = 'TQ_BUILD_VERSION';
const FILES = ['./', 'index.html', 'tarvik.js', 'tarvik.css', 'tarviks-quest.js',
  'tarviks-quest.wasm', 'tarviks-quest.data', 'tarviks-quest-sounds.js',
  'tarviks-quest-sounds.data', 'manifest.webmanifest', 'icon-128.png', 'icon-256.png'];
const CACHE = `tarviks-quest-${VERSION}`;

self.addEventListener('install', (event) => {
  // Fresh from the server, not from the browser's own cache of an older build.
  event.waitUntil(caches.open(CACHE).then((cache) =>
    cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' })))));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith('tarviks-quest-') && name !== CACHE)
    .map((name) => caches.delete(name)))));
});

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== self.location.origin)
    return;
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: true }).then((kept) =>
      kept || fetch(event.request))));
});
