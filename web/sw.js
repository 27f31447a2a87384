// Keeps the whole tour for offline use: on install it stores the page, the
// wasm and every file site.json lists, under a cache named by the site's
// version (fetching only what the page has not put there already), then
// tells the pages "offline-ready". Requests are answered from
// that cache first, from the network otherwise.
"use strict";

const shell = ["./", "index.html", "page.js", "promenade.js", "promenade.wasm", "manifest.webmanifest", "site.json", "heads.bin",
               "icon-192.png", "icon-512.png"];

async function siteVersion() {
  const site = await (await fetch("site.json", { cache: "no-store" })).json();
  return { name: "promenade-" + site.version, files: site.files.map((file) => file.path) };
}

self.addEventListener("install", (event) => {
  event.waitUntil((async () => {
    const { name, files } = await siteVersion();
    const cache = await caches.open(name);
    const kept = new Set((await cache.keys()).map((request) => new URL(request.url).pathname));
    await cache.addAll(shell.concat(files).filter((file) => !kept.has(new URL(file, self.registration.scope).pathname)));
    await self.skipWaiting();
  })());
});

self.addEventListener("activate", (event) => {
  event.waitUntil((async () => {
    const { name } = await siteVersion();
    for (const key of await caches.keys()) if (key.startsWith("promenade-") && key !== name) await caches.delete(key);
    await self.clients.claim();
    for (const client of await self.clients.matchAll()) client.postMessage("offline-ready");
  })());
});

self.addEventListener("fetch", (event) => {
  if (event.request.method !== "GET") return;
  event.respondWith((async () => {
    const cached = await caches.match(event.request, { ignoreSearch: true });
    return cached || fetch(event.request);
  })());
});
