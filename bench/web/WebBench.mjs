// The web build in Debian's headless Chromium (WebGL 2 on llvmpipe through
// ANGLE), with the site exported to build-web/site and served from loopback
// by the browser tests' harness (tests/web/harness.js), at 1280 x 720 and on
// the phone of the tests (412 x 915 at 2.625):
// - open to first frame: from asking the browser for the page to the canvas
//   showing the map (more than 20 colours, looked at every few milliseconds):
//   fetching the page, the wasm and the tour, compiling, opening the tour and
//   its scene, and the first frame's drawing;
// - arrival to sharp: from the proximity watcher noticing the clock gate (a
//   position reported by the browser's geolocation) to the first frame after
//   the cover's fade-in, which holds until the panorama's faces are all
//   uploaded; the fade-in alone is 400 ms. The browser decodes on the page's
//   main thread (no worker threads), at most 8 ms a frame.
// Each figure is the median of the runs, with the lowest and highest.
//   node bench/web/WebBench.mjs [runs, default 5]
import { colours, desktop, launch, openTour, phone, serve } from "../../tests/web/harness.js";

const runs = Number(process.argv[2] || 5);
const start = { longitude: 5.5512102, latitude: 46.905955 };
const clockGate = { longitude: 5.5515393, latitude: 46.905955 };

// In the page, each animation frame, until `done` answers.
function everyFrame(page, name) {
  return page.evaluate((name) => new Promise((resolve) => {
    const engine = window.promenade;
    const read = (target, field) =>
      JSON.parse(engine.UTF8ToString(engine.ccall("promenade_read", "number", ["string", "string"], [JSON.stringify(target), field])));
    const checks = {
      // Arrival: the closest place is set; sharp: the cover, once opaque, lifts over the shown panorama.
      arrival() {
        let arrived = null, opaque = false;
        return () => {
          const now = performance.now();
          if (arrived === null && read({ $ref: "closest-poi" }, "_value")) arrived = now;
          const alpha = read({ $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha");
          opaque = opaque || (arrived !== null && alpha === 1);
          return opaque && alpha < 1 && read({ $object: "Panorama" }, "activeInHierarchy") ? now - arrived : null;
        };
      },
    };
    const check = checks[name]();
    const tick = () => {
      const answer = check();
      if (answer !== null) resolve(answer);
      else requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }), name);
}

async function openToFirstFrame(browser, url, size) {
  const began = Date.now();
  const { context, page } = await openTour(browser, url, size);
  while ((await colours(page)) <= 20) await page.waitForTimeout(1);
  const elapsed = Date.now() - began;
  await context.close();
  return elapsed;
}

async function arrivalToSharp(browser, url, size) {
  const { context, page } = await openTour(browser, url, { ...size, permissions: ["geolocation"], geolocation: start });
  await page.waitForTimeout(1500);  // the map view settled
  const watching = everyFrame(page, "arrival");
  await context.setGeolocation(clockGate);
  const elapsed = await watching;
  await context.close();
  return elapsed;
}

function summary(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const median = sorted[Math.floor(sorted.length / 2)];
  return `median ${median.toFixed(0)} ms (${sorted[0].toFixed(0)}-${sorted[sorted.length - 1].toFixed(0)}) of ${values.length}`;
}

const server = await serve();
const browser = await launch();
try {
  for (const [name, size] of [["1280 x 720", desktop], ["412 x 915 at 2.625", phone]]) {
    for (const [measure, run] of [["open to first frame", openToFirstFrame], ["arrival to sharp", arrivalToSharp]]) {
      const values = [];
      for (let i = 0; i < runs; ++i) values.push(await run(browser, server.url, size));
      console.log(`${name}, ${measure}: ${summary(values)}`);
    }
  }
} finally {
  await browser.close();
  await server.close();
}
