// The page's service worker: on the first visit it keeps this build's files in a cache of its
// own version, and from then on it serves them from there, so that the game starts without the
// network. A new build is a new worker (scripts/web-page.mjs writes the version and the files
// into sw.js); the browser installs it beside the old one, which serves until every page of
// the old build has closed, so that no page ever mixes two builds' files.
const VERSION = "@VERSION@";
const FILES = @FILES@;
const CACHE = `tavolin-${VERSION}`;

self.addEventListener("install", (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)));
});

self.addEventListener("activate", (event) => {
  event.waitUntil(caches.keys().then((names) => Promise.all(
    names.filter((name) => name.startsWith("tavolin-") && name !== CACHE).map((name) => caches.delete(name)))));
});

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || new URL(request.url).origin !== self.location.origin) {
    return;
  }
  // The page is the same whatever its query ("?demo").
  const navigation = request.mode === "navigate";
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: navigation }))
    .then((cached) => cached || fetch(request)));
});
