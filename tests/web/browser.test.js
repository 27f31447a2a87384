// The exported demo tour in headless Chromium: it loads and draws the map, a
// walk reported by the browser's geolocation opens the first panorama, the
// device's orientation and a touch drag turn the view, a clip plays, a reload
// with the network cut still runs the tour, and the demo walk's pictures
// match the desktop's.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test as nodeTest } from "node:test";
import { colours, desktop, launch, openTour, phone, root, serve, site } from "./harness.js";
import { comparePictures, readPng } from "./pictures.js";

// Where the demo walk starts, and a few metres from the clock gate (POI 1).
const start = { longitude: 5.5512102, latitude: 46.905955 };
const clockGate = { longitude: 5.5515393, latitude: 46.905955 };
const mapView = { $object: "Canvas/MapView", $component: "CanvasGroup" };
const panoramaTitle = { $object: "Canvas/PanoramaView/Safe/TopBar/Title", $component: "Text" };
const pano = { $object: "Panorama", $component: "Pano" };

// A test that hangs (a crashed page) fails on its own instead of holding up the rest.
const test = (name, body) => nodeTest(name, { timeout: 120000 }, body);

let browser;
let server;
before(async () => {
  server = await serve();
  browser = await launch();
});
after(async () => {
  await browser?.close();
  await server?.close();
});

// A field of the running tour, read as a scenario's expectation reads it.
function read(page, target, field) {
  return page.evaluate(([target, field]) => {
    const engine = window.promenade;
    return JSON.parse(engine.UTF8ToString(engine.ccall("promenade_read", "number", ["string", "string"], [JSON.stringify(target), field])));
  }, [target, field]);
}

async function waitForValue(page, target, field, wanted, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let value;
  while (Date.now() < deadline) {
    value = await read(page, target, field);
    if (JSON.stringify(value) === JSON.stringify(wanted)) return value;
    await page.waitForTimeout(100);
  }
  assert.deepEqual(value, wanted, `${JSON.stringify(target)}.${field}`);
}

// Opens the page where the walk starts, then reports the clock gate's place
// and waits until its panorama is in view, its fade over.
async function walkToTheClockGate(contextOptions, permissions = []) {
  const opened = await openTour(browser, server.url, {
    ...contextOptions, permissions: ["geolocation", ...permissions], geolocation: start,
  });
  await waitForValue(opened.page, mapView, "alpha", 1);
  await opened.context.setGeolocation(clockGate);
  await waitForValue(opened.page, panoramaTitle, "text", "Porte de l'Horloge");
  await waitForValue(opened.page, { $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha", 0);
  return opened;
}

// Taps where the engine shows an object, with a finger on the touch screen,
// once the view that holds it has slid into place.
async function tap(page, target) {
  await page.waitForTimeout(700);
  const point = await page.evaluate((target) => {
    const engine = window.promenade;
    const answer = engine.ccall("promenade_screen_point", "number", ["string"], [JSON.stringify(target)]);
    return JSON.parse(engine.UTF8ToString(answer));
  }, target);
  assert.ok(Array.isArray(point), JSON.stringify(point));
  const { ratio, height } = await page.evaluate(() => ({ ratio: devicePixelRatio, height: canvas.height }));
  await page.touchscreen.tap(point[0] / ratio, (height - point[1]) / ratio);
}

describe("the exported demo tour", () => {
  for (const [name, size] of [["a phone, 412 x 915 at 2.625", phone], ["1280 x 720", desktop]]) {
    test(`loads and draws the map on ${name}`, async () => {
      const { context, page, messages } = await openTour(browser, server.url, size);
      try {
        await waitForValue(page, mapView, "alpha", 1);
        assert.deepEqual(await read(page, { $object: "Map" }, "activeInHierarchy"), true);
        const { width, height } = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
        assert.equal(width, Math.round(size.viewport.width * size.deviceScaleFactor));
        assert.equal(height, Math.round(size.viewport.height * size.deviceScaleFactor));
        assert.ok((await colours(page)) > 20, "the map is drawn");
        assert.deepEqual(messages.filter((m) => m.startsWith("page error")), []);
      } finally {
        await context.close();
      }
    });
  }

  test("a geolocation walk to POI 1 opens its panorama by proximity", async () => {
    const { context, page, messages } = await walkToTheClockGate(phone);
    try {
      assert.deepEqual(await read(page, { $ref: "closest-poi" }, "_value"), { $ref: "poi-porte" });
      assert.ok(messages.some((m) => m.includes("LocationService : receiving the browser's location")), messages.join("\n"));
    } finally {
      await context.close();
    }
  });

  test("a refused location says so on the page and the map still works", async () => {
    const { context, page } = await openTour(browser, server.url, desktop);
    try {
      await waitForValue(page, mapView, "alpha", 1);
      await page.waitForFunction(() => document.getElementById("notices").textContent.includes("Location refused"));
    } finally {
      await context.close();
    }
  });

  test("the device's orientation turns the view, its compass heading setting north", async () => {
    const { context, page } = await walkToTheClockGate(desktop, ["accelerometer", "gyroscope", "magnetometer"]);
    try {
      if (await page.isVisible("#motion")) await page.click("#motion");
      // Upright (beta 90), facing the compass headings 0 and 90: alpha turns counter-clockwise.
      for (const [heading, alpha] of [[0, 0], [90, 270]]) {
        await page.evaluate((alpha) => dispatchEvent(new DeviceOrientationEvent("deviceorientationabsolute",
          { alpha, beta: 90, gamma: 0, absolute: true })), alpha);
        await page.waitForTimeout(300);
        const pan = await read(page, pano, "pan");
        assert.ok(Math.abs(((pan - heading + 540) % 360) - 180) < 2, `heading ${heading}: pan ${pan}`);
      }
    } finally {
      await context.close();
    }
  });

  test("a touch drag turns the panorama", async () => {
    const { context, page } = await walkToTheClockGate(phone);
    try {
      const before = await read(page, pano, "localPan");
      const client = await context.newCDPSession(page);
      const touch = (type, x) => client.send("Input.dispatchTouchEvent", { type, touchPoints: type === "touchEnd" ? [] : [{ x, y: 600 }] });
      await touch("touchStart", 350);
      for (let x = 330; x >= 100; x -= 20) {
        await touch("touchMove", x);
        await page.waitForTimeout(16);
      }
      await touch("touchEnd", 100);
      await page.waitForTimeout(200);
      const turned = await read(page, pano, "localPan");
      assert.ok(Math.abs(((turned - before + 540) % 360) - 180) > 10, `localPan ${before} -> ${turned}`);
    } finally {
      await context.close();
    }
  });

  test("a tap on a hotspot opens it, and its audio commentary plays", async () => {
    const { context, page } = await walkToTheClockGate(phone);
    try {
      await tap(page, { $object: "Panorama/HotSpots/HotSpot 1" });
      await waitForValue(page, { $object: "Canvas/HotspotView/Title", $component: "Text" }, "text", "L'horloge");
      await tap(page, { $object: "Canvas/HotspotView/Listen" });
      await waitForValue(page, { $ref: "current-audio" }, "_value", { $ref: "audio-porte" });
      await tap(page, { $object: "Canvas/AudioView/Play" });
      await page.waitForFunction(() => window.promenade.promenadeAudio?.context.state === "running");
      await page.waitForFunction(() => window.promenade.promenadeAudio.peak > 0.01, null, { timeout: 10000 });
    } finally {
      await context.close();
    }
  });

  test("after the first visit, a reload with the network cut still runs the tour", async () => {
    const { context, page } = await openTour(browser, server.url, desktop);
    try {
      await page.waitForFunction(() => document.getElementById("status").textContent === "Offline ready", null, { timeout: 60000 });
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
      await waitForValue(page, mapView, "alpha", 1);
      assert.ok((await colours(page)) > 20, "the map is drawn offline");
    } finally {
      await context.close();
    }
  });
});

describe("the demo walk in the browser", () => {
  test("passes every step, and its pictures match the desktop's", async () => {
    const context = await browser.newContext(desktop);
    const page = await context.newPage();
    try {
      await page.goto(server.url + "?demo");
      await page.waitForFunction(() => window.promenadeRun, null, { timeout: 240000 });
      const { status, files } = await page.evaluate(() => {
        const base64 = (bytes) => {
          let text = "";
          for (let i = 0; i < bytes.length; i += 8192) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
          return btoa(text);
        };
        const run = window.promenadeRun;
        return { status: run.status, files: Object.fromEntries(Object.entries(run.output).map(([k, v]) => [k, base64(v)])) };
      });
      const output = Object.fromEntries(Object.entries(files).map(([k, v]) => [k, Buffer.from(v, "base64")]));
      const summary = JSON.parse(output["summary.json"].toString());
      assert.equal(status, 0, JSON.stringify(summary.steps?.filter((s) => s.result !== "passed"), null, 1));
      const desktopOut = mkdtempSync(join(tmpdir(), "promenade-desktop-demo-"));
      execFileSync(join(root, "build/app/promenade"), ["demo", join(site, "tour"), "-o", desktopOut],
                   { env: { ...process.env, PROMENADE_AUDIO_OUTPUT: "silent" }, stdio: "ignore" });
      const pictures = Object.keys(output).filter((name) => name.endsWith(".png")).sort();
      assert.ok(pictures.length >= 5, pictures.join(", "));
      for (const name of pictures) {
        const web = readPng(output[name]);
        const native = readPng(readFileSync(join(desktopOut, name)));
        const { off, total } = comparePictures(web, native, 40);
        assert.ok(off <= total * 0.01, `${name}: ${off} of ${total} pixels differ by more than 40`);
      }
    } finally {
      await context.close();
    }
  });
});
