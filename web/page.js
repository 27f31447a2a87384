// The page around the wasm: loads the tour's files (site.json lists them) and
// the wasm with a progress bar, hands the files to the engine's file system,
// feeds it the device's orientation, asks for motion where the browser wants a
// tap first, and shows what goes wrong in words while the rest keeps working.
"use strict";

const params = new URLSearchParams(location.search);
const bar = document.querySelector("#bar > div");
const loadingText = document.getElementById("loading-text");
const notices = document.getElementById("notices");
const status = document.getElementById("status");
const motionButton = document.getElementById("motion");
let engine = null;

// Whether a panorama shows: turning the phone turns only that view. (The
// interface's views stay active, hidden; the panorama's own object does not.)
function panoramaShown() {
  const answer = engine.ccall("promenade_read", "number", ["string", "string"],
                              [JSON.stringify({ $object: "Panorama" }), "activeInHierarchy"]);
  const shown = engine.UTF8ToString(answer) === "true";
  engine._free(answer);
  return shown;
}

// A control of the page steps aside (stays in place, unseen) while the tour's
// screens catch taps anywhere under it: at its corners or its centre.
function stepAside(element) {
  const canvas = document.getElementById("canvas");
  const box = element.getBoundingClientRect();
  const scale = canvas.width / canvas.clientWidth;
  const xs = [box.left + 1, (box.left + box.right) / 2, box.right - 1];
  const ys = [box.top + 1, (box.top + box.bottom) / 2, box.bottom - 1];
  const points = [[xs[0], ys[0]], [xs[2], ys[0]], [xs[1], ys[1]], [xs[0], ys[2]], [xs[2], ys[2]]];
  const covers = points.some(([x, y]) => engine._promenade_screens_catch_taps_at(x * scale, canvas.height - y * scale));
  element.classList.toggle("aside", covers);
}

function notice(text, { error = false, key = text, seconds = 0 } = {}) {
  let element = notices.querySelector(`[data-key="${CSS.escape(key)}"]`);
  if (!element) {
    element = document.createElement("div");
    element.dataset.key = key;
    notices.appendChild(element);
  }
  element.className = "notice" + (error ? " error" : "");
  element.textContent = text;
  if (seconds) setTimeout(() => element.remove(), seconds * 1000);
  return element;
}

function clearNotice(key) {
  const element = notices.querySelector(`[data-key="${CSS.escape(key)}"]`);
  if (element) element.remove();
}

// Downloads the queue's files six at a time, handing each to `onFile` and
// every chunk's length to `onBytes`; the queue may be reordered meanwhile. A
// file that cannot be had is left out and named in the list returned: the
// engine reports what it misses and shows the rest.
async function download(queue, { onBytes = () => {}, onFile }) {
  const read = async (file) => {
    const response = await fetch(file.path);
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    const reader = response.body.getReader();
    const chunks = [];
    for (;;) {
      const { done: finished, value } = await reader.read();
      if (finished) break;
      chunks.push(value);
      onBytes(value.length);
    }
    const bytes = new Uint8Array(chunks.reduce((sum, chunk) => sum + chunk.length, 0));
    let at = 0;
    for (const chunk of chunks) { bytes.set(chunk, at); at += chunk.length; }
    onFile(file, bytes, response.headers.get("Content-Type") || "application/octet-stream");
  };
  const failed = [];
  const workers = Array.from({ length: 6 }, async () => {
    while (queue.length) {
      const file = queue.shift();
      try {
        await read(file);
      } catch (error) {
        failed.push(`${file.path} (${error.message})`);
      }
    }
  });
  await Promise.all(workers);
  return failed;
}

// What the page downloaded goes into the service worker's cache, so that the
// worker, installed afterwards, fetches only what is still missing: the tour
// crosses the network once on the first visit, not twice. Only on a first
// visit: under a worker already in charge the page may have been answered
// from an earlier version's cache, which must not pass for this one's.
async function keepForOffline(version, files, types) {
  if (!("caches" in globalThis) || !isSecureContext || navigator.serviceWorker?.controller) return;
  try {
    const cache = await caches.open("promenade-" + version);
    await Promise.all([...files].map(([path, bytes]) =>
      cache.put(path, new Response(bytes, { headers: { "Content-Type": types.get(path) } }))));
  } catch (error) {}  // the worker fetches them itself
}

function showProgress(fraction, bytes) {
  bar.style.width = `${(fraction * 100).toFixed(1)}%`;
  loadingText.textContent = `Loading the tour… ${Math.floor(fraction * 100)} % of ${(bytes / 1e6).toFixed(1)} MB`;
}

function showFailures(failed) {
  if (!failed.length) return;
  const named = failed.slice(0, 3).join(", ") + (failed.length > 3 ? ` and ${failed.length - 3} more` : "");
  notice(`${failed.length} file(s) of the tour could not be downloaded: ${named}. The rest of the tour works; reload to try again.`,
         { error: true, key: "files" });
}

// The large pictures (site.json gives them a "head") come after the first
// scene starts: until each arrives its file holds the header alone, and the
// engine asks whether it is still on its way (which sends it to the front).
async function loadLater(later, keep) {
  const arriving = new Set(later.map((file) => "/" + file.path));
  const queue = later.slice();
  engine.promenadeFileArriving = (path) => {
    if (!arriving.has(path)) return 0;
    const at = queue.findIndex((file) => "/" + file.path === path);
    if (at > 0) queue.unshift(...queue.splice(at, 1));
    return 1;
  };
  const failed = await download(queue, {
    onFile: (file, bytes, type) => {
      engine.FS.writeFile("/" + file.path, bytes);
      arriving.delete("/" + file.path);
      keep(file, bytes, type);
    },
  });
  for (const file of later.filter((file) => arriving.has("/" + file.path))) {
    engine.FS.unlink("/" + file.path);  // a header alone would pass for a picture cut short
    arriving.delete("/" + file.path);
  }
  return failed;
}

function writeFiles(FS, files) {
  for (const [path, bytes] of files) {
    if (path.endsWith(".wasm") || path.endsWith(".js") || path.endsWith(".bin")) continue;
    const target = "/" + path;
    FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
    FS.writeFile(target, bytes);
  }
}

// What the engine reports to the page.
function onEngineNotice(kind, detail) {
  if (kind === "ready") {
    document.getElementById("loading").hidden = true;
    // What the first scene waited for, for the benchmark.
    const fetched = performance.getEntriesByType("resource");
    window.promenadeFirstScene = { files: fetched.length, bytes: fetched.reduce((sum, entry) => sum + entry.encodedBodySize, 0),
                                   milliseconds: performance.now() };
  } else if (kind === "tour") {
    document.getElementById("loading").hidden = true;
    notice(detail, { error: true, key: "tour" });
  } else if (kind === "problems") {
    notice(`The tour has ${detail} problem(s); what could be read is shown.`, { key: "problems", seconds: 8 });
  } else if (kind === "graphics") {
    notice(`This browser cannot draw the tour (WebGL 2): ${detail}`, { error: true, key: "graphics" });
  } else if (kind === "location") {
    const code = Number(detail);
    if (code === 0) {
      clearNotice("location");
    } else if (code === 1) {
      notice("Location refused: the map will not follow you. Allow location for this site to be guided; the rest of the tour works.",
             { error: true, key: "location" });
    } else {
      notice("No location signal yet: the map will follow you once the phone finds its position.", { key: "location" });
    }
  } else if (kind === "finished") {
    window.promenadeRun = { status: Number(detail), output: collectOutput() };
  }
}

// The summary and pictures a walk or a scenario left in /out, for the tests.
function collectOutput() {
  const FS = engine.FS;
  const files = {};
  const walk = (dir) => {
    for (const name of FS.readdir(dir)) {
      if (name === "." || name === "..") continue;
      const path = dir + "/" + name;
      if (FS.isDir(FS.stat(path).mode)) walk(path);
      else files[path.substring(5)] = FS.readFile(path);
    }
  };
  try { walk("/out"); } catch (error) {}
  return files;
}

// Device orientation, with the compass's north where the browser gives one.
// A browser without the sensor sends null angles; one that never sends
// anything after motion is on is said to have no sensor too.
function listenToOrientation() {
  let heard = false;
  let absolute = false;
  let missing = false;
  const noSensor = () => {
    engine._promenade_orientation(0, 0, 0, 0);
    if (missing) return;
    missing = true;
    const waiting = setInterval(() => {
      if (!panoramaShown()) return;
      clearInterval(waiting);
      notice("This device reports no motion: drag the picture to look around.", { key: "motion", seconds: 8 });
    }, 500);
  };
  const send = (event, isAbsolute) => {
    if (!engine) return;
    if (isAbsolute) absolute = true;
    else if (absolute) return;  // the absolute stream is the better one
    heard = true;
    if (event.alpha === null || event.beta === null || event.gamma === null) {
      noSensor();
      return;
    }
    clearNotice("motion");
    const alpha = typeof event.webkitCompassHeading === "number" ? 360 - event.webkitCompassHeading : event.alpha;
    engine._promenade_orientation(1, alpha, event.beta, event.gamma);
  };
  addEventListener("deviceorientationabsolute", (event) => send(event, true));
  addEventListener("deviceorientation", (event) => send(event, event.absolute === true));
  setTimeout(() => {
    if (!heard && engine) noSensor();
  }, 3000);
}

// iOS asks for motion only from a tap: where asking without one is refused,
// the button asks; dragging works either way.
async function setUpMotion() {
  const Orientation = globalThis.DeviceOrientationEvent;
  if (Orientation && typeof Orientation.requestPermission === "function") {
    try {
      if ((await Orientation.requestPermission()) === "granted") { listenToOrientation(); return; }
    } catch (error) {}
    // Shown on the panorama screen only, where turning the phone turns the view.
    const showing = setInterval(() => {
      motionButton.hidden = !panoramaShown();
      if (!motionButton.hidden) stepAside(motionButton);
    }, 500);
    motionButton.addEventListener("click", async () => {
      clearInterval(showing);
      motionButton.hidden = true;
      try {
        if ((await Orientation.requestPermission()) === "granted") { listenToOrientation(); return; }
      } catch (error) {}
      notice("Motion refused: drag the picture to look around.", { key: "motion", seconds: 8 });
    });
  } else {
    listenToOrientation();
  }
}

function watchNetwork() {
  addEventListener("offline", () => notice("The network is lost: the tour goes on with what this phone has stored.", { key: "network" }));
  addEventListener("online", () => clearNotice("network"));
}

async function registerWorker(version) {
  if (!("serviceWorker" in navigator) || !isSecureContext) return;
  let watching = null;
  const ready = () => {
    status.textContent = "Offline ready";
    watching ??= setInterval(() => stepAside(status), 500);
  };
  navigator.serviceWorker.addEventListener("message", (event) => { if (event.data === "offline-ready") ready(); });
  try {
    await navigator.serviceWorker.register("sw.js");
    // The page fills the cache too: only a worker in charge means it is complete.
    if (navigator.serviceWorker.controller && (await caches.has("promenade-" + version))) ready();
  } catch (error) {
    notice("This tour cannot be kept for offline use in this browser.", { key: "offline", seconds: 8 });
  }
}

// The notch's safe areas in CSS pixels, for the engine's screen to keep clear.
window.promenadeSafeArea = () => {
  const probe = document.createElement("div");
  probe.style.cssText = "position:fixed;padding:env(safe-area-inset-top) env(safe-area-inset-right) env(safe-area-inset-bottom) env(safe-area-inset-left)";
  document.body.appendChild(probe);
  const style = getComputedStyle(probe);
  const insets = { top: parseFloat(style.paddingTop), right: parseFloat(style.paddingRight),
                   bottom: parseFloat(style.paddingBottom), left: parseFloat(style.paddingLeft) };
  probe.remove();
  return insets;
};

async function start() {
  watchNetwork();
  let site;
  try {
    const response = await fetch("site.json");
    if (!response.ok) throw new Error(`HTTP ${response.status}`);
    site = await response.json();
  } catch (error) {
    document.getElementById("loading").hidden = true;
    notice(`The tour's file list (site.json) could not be read: ${error.message}`, { error: true, key: "tour" });
    return;
  }
  // A walk or a scenario plays at once: it waits for every file.
  const later = params.has("demo") || params.has("scenario") ? [] : site.files.filter((file) => file.head);
  const first = [{ path: "promenade.wasm", size: site.wasmSize }, ...(later.length ? [{ path: site.heads, size: 0 }] : []),
                 ...site.files.filter((file) => !file.head || !later.length)];
  const files = new Map();
  const types = new Map();
  const keep = (file, bytes, type) => { files.set(file.path, bytes); types.set(file.path, type); };
  const total = first.reduce((sum, file) => sum + file.size, 0) || 1;
  let loaded = 0;
  const failed = await download(first.slice(), { onBytes: (length) => showProgress(Math.min((loaded += length) / total, 1), total),
                                                 onFile: keep });
  loadingText.textContent = "Starting the tour…";
  if (!files.has("promenade.wasm")) {
    document.getElementById("loading").hidden = true;
    notice(`The tour could not be loaded (${failed[0]}). Check the network and reload.`, { error: true, key: "tour" });
    return;
  }
  showFailures(failed);
  const writeHeads = (FS) => {
    const heads = files.get(site.heads);
    if (!heads) return;
    for (const file of later) {
      const target = "/" + file.path;
      FS.mkdirTree(target.substring(0, target.lastIndexOf("/")));
      FS.writeFile(target, heads.subarray(file.head[0], file.head[0] + file.head[1]));
    }
  };
  engine = await createPromenade({
    canvas: document.getElementById("canvas"),
    wasmBinary: files.get("promenade.wasm"),
    preRun: [(module) => { writeFiles(module.FS, files); writeHeads(module.FS); }],
    onPromenadeNotice: onEngineNotice,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
  });
  window.promenade = engine;
  setUpMotion();
  const args = params.get("scenario") ? ["scenario", params.get("scenario")] : params.has("demo") ? ["demo"] : [];
  const arrived = later.length ? loadLater(later, keep) : Promise.resolve([]);
  engine.callMain(args);
  showFailures(failed.concat(await arrived));
  window.promenadeFilesLoaded = true;
  files.delete(site.heads);
  keepForOffline(site.version, files, types).then(() => registerWorker(site.version));
}

start();
