// The page's service worker: keeps every file of the page in the browser, so that a
// second visit downloads nothing and the game plays with no network.
//
// The page's packer writes VERSION (a hash of all the files) and FILES (their addresses,
// each named by its content) below; a new build is a new worker with a new cache, and the
// old cache goes once the new worker takes over.
const VERSION = "dev";
const FILES = [];
const CACHE = "scribball-" + VERSION;
const PAGE = new URL("./", self.location).href;

self.addEventListener("install", function (event) {
  // The page has just downloaded these files, so they come from the browser's own cache.
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll([PAGE, ...FILES])).then(() => self.skipWaiting()));
});

self.addEventListener("activate", function (event) {
  event.waitUntil(caches.keys().then((keys) => Promise.all(
    keys.filter((key) => key.startsWith("scribball-") && key !== CACHE).map((key) => caches.delete(key))))
    .then(() => self.clients.claim()));
});

self.addEventListener("fetch", function (event) {
  const request = event.request;
  if (request.method !== "GET") return;
  const url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // Every address of the page itself (with any options after "?") is the one page.
  const key = request.mode === "navigate" ? PAGE : url.origin + url.pathname;
  event.respondWith(caches.open(CACHE).then((cache) => cache.match(key)).then(
    (kept) => kept || fetch(request)));
});
