// The exported demo tour in headless Chromium: it loads and draws the map, a
// walk reported by the browser's geolocation opens the first panorama, the
// device's orientation and a touch drag turn the view, a clip plays, the
// clock gate's video plays, pauses and closes under a finger, a reload
// with the network cut still runs the tour, and the demo walk's pictures
// match the desktop's, as the fixture tours' scenarios match the desktop's
// golden pictures. What goes wrong (a damaged site, a refused permission, a
// lost network, a silent sensor) is said on the page while the rest works.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, describe, test as nodeTest } from "node:test";
import { colours, desktop, launch, openTour, phone, read, root, screenRectangle, serve, site, tap, waitForValue, waitUntil } from "./harness.js";
import { comparePictures, readPng } from "./pictures.js";

// Where the demo walk starts, and a few metres from the clock gate (POI 1).
const start = { longitude: 5.5512102, latitude: 46.905955 };
const clockGate = { longitude: 5.5515393, latitude: 46.905955 };
const mapView = { $object: "Canvas/MapView", $component: "CanvasGroup" };
const panoramaTitle = { $object: "Canvas/PanoramaView/Safe/TopBar/Title", $component: "Text" };
const pano = { $object: "Panorama", $component: "Pano" };
const videoView = { $object: "Canvas/VideoView", $component: "CanvasGroup" };
const videoPlayer = { $object: "Canvas/VideoView/Safe/Screen", $component: "VideoPlayer" };
const videoTime = { $object: "Canvas/VideoView/Safe/Controls/Time", $component: "Text" };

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

// Opens the page where the walk starts, then reports the clock gate's place
// and waits until its panorama is in view, its fade over.
async function walkToTheClockGate(contextOptions, permissions = [], init = null) {
  const opened = await openTour(browser, server.url, {
    ...contextOptions, permissions: ["geolocation", ...permissions], geolocation: start,
  }, init);
  await waitForValue(opened.page, mapView, "alpha", 1);
  await opened.context.setGeolocation(clockGate);
  await waitForValue(opened.page, panoramaTitle, "text", "Porte de l'Horloge");
  await waitForValue(opened.page, { $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha", 0);
  return opened;
}

// On the phone, at the clock gate, a tap on the clock's hotspot opens it.
async function openTheClocksHotspot() {
  const opened = await walkToTheClockGate(phone);
  await tap(opened.page, { $object: "Panorama/HotSpots/HotSpot 1" });
  await waitForValue(opened.page, { $object: "Canvas/HotspotView/Title", $component: "Text" }, "text", "L'horloge");
  return opened;
}

// Where the video screen shows the element's picture (as large as fits, in
// its proportions), less a margin, in whole CSS pixels: a screenshot's clip.
async function videoPicture(page, video) {
  const screen = await screenRectangle(page, videoPlayer);
  const [width, height] = await video.evaluate((video) => [video.videoWidth, video.videoHeight]);
  const scale = 0.8 * Math.min(screen.width / width, screen.height / height);
  const clip = { width: Math.floor(width * scale), height: Math.floor(height * scale) };
  return { ...clip, x: Math.ceil(screen.x + (screen.width - clip.width) / 2), y: Math.ceil(screen.y + (screen.height - clip.height) / 2) };
}

// A finger dragged across the panorama turns it.
async function assertDragTurns(page) {
  const before = await read(page, pano, "localPan");
  const client = await page.context().newCDPSession(page);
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
}

const noticeShows = (page, text, timeout = 20000) =>
  page.waitForFunction((text) => document.getElementById("notices").textContent.includes(text), text, { timeout });

// The places list opens from the map's top bar: the tour still answers.
async function assertPlacesOpen(page) {
  await tap(page, { $object: "Canvas/MapView/Safe/TopBar/Places" });
  await waitForValue(page, { $object: "Canvas/PoiList", $component: "CanvasGroup" }, "alpha", 1);
}

describe("the exported demo tour", () => {
  for (const [name, size] of [["a phone, 412 x 915 at 2.625", phone], ["1280 x 720", desktop]]) {
    test(`loads with its progress shown, and draws the map on ${name}`, async () => {
      // Every width the progress bar takes while the tour loads.
      const watchBar = () => addEventListener("DOMContentLoaded", () => {
        window.barWidths = [];
        const bar = document.querySelector("#bar > div");
        new MutationObserver(() => barWidths.push(parseFloat(bar.style.width))).observe(bar, { attributes: true });
      });
      const { context, page, messages } = await openTour(browser, server.url, size, watchBar);
      try {
        const widths = await page.evaluate(() => window.barWidths);
        assert.ok(widths.some((width) => width > 0 && width < 100) && widths.at(-1) === 100, widths.join(" "));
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

  test("a refused location says so on the page and the map still works, clicked with a mouse", async () => {
    const { context, page } = await openTour(browser, server.url, desktop);
    try {
      await waitForValue(page, mapView, "alpha", 1);
      await noticeShows(page, "Location refused");
      await assertPlacesOpen(page);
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
      await assertDragTurns(page);
    } finally {
      await context.close();
    }
  });

  test("a tap on a hotspot opens it, and its audio commentary plays", async () => {
    const { context, page } = await openTheClocksHotspot();
    try {
      await tap(page, { $object: "Canvas/HotspotView/Listen" });
      await waitForValue(page, { $ref: "current-audio" }, "_value", { $ref: "audio-porte" });
      await tap(page, { $object: "Canvas/AudioView/Play" });
      await page.waitForFunction(() => window.promenade.promenadeAudio?.context.state === "running");
      await page.waitForFunction(() => window.promenade.promenadeAudio.peak > 0.01, null, { timeout: 10000 });
    } finally {
      await context.close();
    }
  });

  test("on a phone, the clock gate's video plays from a tap on its play button, pauses, and goes with its screen", async () => {
    const { context, page } = await openTheClocksHotspot();
    try {
      await tap(page, { $object: "Canvas/HotspotView/Body/Contents/Watch/Entry" });
      await waitForValue(page, videoView, "alpha", 1);
      await waitForValue(page, videoPlayer, "isPrepared", true);
      // The element the web build plays the clip with (it is in no document).
      const video = await page.evaluateHandle(() => window.promenade.promenadeVideos.findLast(Boolean).video);
      const currentTime = () => video.evaluate((video) => video.currentTime);
      await page.waitForFunction((video) => video.readyState >= 2, video, { timeout: 10000 });
      const picture = await videoPicture(page, video);
      const posterTime = await read(page, videoTime, "text");

      await tap(page, { $object: "Canvas/VideoView/Safe/Controls/PlayPause" });
      await waitForValue(page, videoPlayer, "isPlaying", true, 5000);
      const early = { at: await currentTime(), shot: readPng(await page.screenshot({ clip: picture })) };
      await waitUntil(currentTime, (time) => time > early.at + 1, (time) => assert.fail(`the video stays at ${time} s`), 5000);
      const later = { at: await currentTime(), shot: readPng(await page.screenshot({ clip: picture })) };
      const { off, total } = comparePictures(early.shot, later.shot, 40);
      assert.ok(off > total * 0.05, `${off} of ${total} pixels changed from ${early.at} s to ${later.at} s`);
      await waitUntil(() => read(page, videoTime, "text"), (text) => text !== posterTime, (text) => assert.fail(`the time still reads ${text}`), 5000);

      await tap(page, { $object: "Canvas/VideoView/Safe/Controls/PlayPause" });
      await waitForValue(page, videoPlayer, "isPlaying", false, 5000);
      const paused = await currentTime();
      await page.waitForTimeout(500);
      assert.equal(await currentTime(), paused, "currentTime goes on after the pause");

      await tap(page, { $object: "Canvas/VideoView/Safe/Controls/Close" });
      await waitForValue(page, videoView, "alpha", 0);
      await waitForValue(page, videoPlayer, "isPrepared", false);
      assert.deepEqual(await video.evaluate((video) => ({ paused: video.paused, src: video.getAttribute("src"),
                                                          open: window.promenade.promenadeVideos.filter(Boolean).length })),
                       { paused: true, src: null, open: 0 });
    } finally {
      await context.close();
    }
  });

  test("the map starts before the large pictures arrive, and a panorama shows them whole once they do", async () => {
    const context = await browser.newContext({ ...phone, permissions: ["geolocation"], geolocation: start });
    const page = await context.newPage();
    const messages = [];
    page.on("console", (message) => messages.push(message.text()));
    let release;
    const held = new Promise((done) => { release = done; });
    // The pictures site.json sends after the first scene (those with a header of their own).
    const later = JSON.parse(readFileSync(join(site, "site.json"))).files.filter((file) => file.head).map((file) => "/" + file.path);
    assert.ok(later.includes("/tour/media/pano/porte/day-front.jpg"), later.join(" "));
    await page.route((url) => later.includes(url.pathname), async (route) => { await held; await route.continue(); });
    try {
      await page.goto(server.url);
      await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
      await waitForValue(page, mapView, "alpha", 1);
      await context.setGeolocation(clockGate);
      await waitForValue(page, panoramaTitle, "text", "Porte de l'Horloge");
      assert.equal(await page.evaluate(() => window.promenadeFilesLoaded), undefined, "the faces were held back");
      release();
      await page.waitForFunction(() => window.promenade.ccall("promenade_faces_resident", "number", ["string"], ["pano-porte"]) === 1,
                                 null, { timeout: 30000 });
      assert.deepEqual(messages.filter((m) => m.includes("Texture2D") || m.includes("pano/porte")), []);
    } finally {
      await context.close();
    }
  });

  test("after the first visit, a reload with the network cut still runs the tour, which crossed the network once", async () => {
    const log = [];
    const logged = await serve(site, log);
    const { context, page } = await openTour(browser, logged.url, desktop);
    try {
      await page.waitForFunction(() => document.getElementById("status").textContent === "Offline ready", null, { timeout: 60000 });
      const twice = log.filter((path, i) => path.startsWith("/tour/") && log.indexOf(path) !== i);
      assert.deepEqual(twice, [], "the page and the service worker each downloaded these");
      assert.ok(log.includes("/tour/media/pano/porte/day-front.jpg"), log.join("\n"));
      await context.setOffline(true);
      await page.reload();
      await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
      await waitForValue(page, mapView, "alpha", 1);
      assert.ok((await colours(page)) > 20, "the map is drawn offline");
    } finally {
      await context.close();
      await logged.close();
    }
  });
});

describe("what goes wrong is said on the page, and the rest keeps working", () => {
  // Sites damaged as an author or a network may damage them.
  const damages = [
    { name: "a tour.json that is not JSON", damage: (folder) => writeFileSync(join(folder, "tour/tour.json"), "{ not json"),
      message: "The tour could not be read", runs: false },
    { name: "a tour.json missing on the host", damage: (folder) => rmSync(join(folder, "tour/tour.json")),
      message: "The tour could not be read", runs: false },
    { name: "a content file that is not JSON", damage: (folder) => writeFileSync(join(folder, "tour/assets/content/panoramas.json"), "[{"),
      message: "problem(s); what could be read is shown", runs: true },
    { name: "a panorama face missing on the host", damage: (folder) => rmSync(join(folder, "tour/media/pano/porte/day-front.jpg")),
      message: "1 file(s) of the tour could not be downloaded: tour/media/pano/porte/day-front.jpg (HTTP 404)", runs: true },
    { name: "the network lost while the sounds load", block: "**/media/audio/**",
      message: "file(s) of the tour could not be downloaded: tour/media/audio/", runs: true },
  ];
  for (const { name, damage, block, message, runs } of damages) {
    test(name, async () => {
      const folder = mkdtempSync(join(tmpdir(), "promenade-site-"));
      cpSync(site, folder, { recursive: true });
      damage?.(folder);
      const damaged = await serve(folder);
      const context = await browser.newContext(desktop);
      try {
        const page = await context.newPage();
        if (block) await page.route(block, (route) => route.abort("internetdisconnected"));
        await page.goto(damaged.url);
        await noticeShows(page, message);
        await page.waitForFunction(() => document.getElementById("loading").hidden);
        if (runs) {
          await waitForValue(page, mapView, "alpha", 1);
          await assertPlacesOpen(page);
        }
      } finally {
        await context.close();
        await damaged.close();
        rmSync(folder, { recursive: true, force: true });
      }
    });
  }

  // Conditions that come and go: the notice shows while they last, the tour answering meanwhile.
  const passing = [
    { name: "a location that never comes", options: { ...phone, permissions: ["geolocation"] }, start: null,
      notice: "No location signal yet", end: (context) => context.setGeolocation(start) },
    { name: "a lost network", options: desktop, start: (context) => context.setOffline(true),
      notice: "The network is lost", end: (context) => context.setOffline(false) },
  ];
  for (const { name, options, start: begin, notice, end } of passing) {
    test(`${name} is said, the tour goes on, and the notice goes with it`, async () => {
      const { context, page } = await openTour(browser, server.url, options);
      try {
        await waitForValue(page, mapView, "alpha", 1);
        await begin?.(context);
        await noticeShows(page, notice);
        await assertPlacesOpen(page);
        await end(context);
        await page.waitForFunction((text) => !document.getElementById("notices").textContent.includes(text), notice);
      } finally {
        await context.close();
      }
    });
  }

  test("a refused motion permission is said on the panorama, and dragging still turns it", async () => {
    // iOS asks for motion from a tap; this visitor says no.
    const refuse = () => { DeviceOrientationEvent.requestPermission = async () => "denied"; };
    const { context, page } = await walkToTheClockGate(phone, [], refuse);
    try {
      await page.waitForSelector("#motion", { state: "visible" });
      await page.tap("#motion");
      await noticeShows(page, "Motion refused: drag the picture to look around.");
      await assertDragTurns(page);
    } finally {
      await context.close();
    }
  });

  test("the page's motion button and offline badge step aside while the tour's views lie under them", async () => {
    const ask = () => { DeviceOrientationEvent.requestPermission = async () => "denied"; };
    const { context, page } = await walkToTheClockGate(phone, [], ask);
    try {
      await page.waitForFunction(() => document.getElementById("status").textContent === "Offline ready", null, { timeout: 60000 });
      await page.waitForSelector("#motion", { state: "visible" });
      await tap(page, { $object: "Canvas/PanoramaView/Safe/TopBar/Settings" });
      await waitForValue(page, { $object: "Canvas/SettingsView", $component: "CanvasGroup" }, "alpha", 1);
      await page.waitForSelector("#motion", { state: "hidden" });
      await page.waitForSelector("#status", { state: "hidden" });
      await tap(page, { $object: "Canvas/SettingsView/Safe/Card/Done" });
      await waitForValue(page, { $object: "Canvas/SettingsView", $component: "CanvasGroup" }, "alpha", 0);
      await page.waitForSelector("#motion", { state: "visible" });
    } finally {
      await context.close();
    }
  });

  // A browser without the sensor sends null angles; a broken one sends
  // nothing. The page's listeners get only that, whatever the emulation sends.
  const silentSensors = [
    ["null angles", () => {
      const listen = EventTarget.prototype.addEventListener;
      EventTarget.prototype.addEventListener = function (type, listener, ...rest) {
        if (!type.startsWith("deviceorientation")) return listen.call(this, type, listener, ...rest);
        setTimeout(() => listener({ type, alpha: null, beta: null, gamma: null, absolute: false }), 100);
      };
    }],
    ["no event at all", () => {
      const listen = EventTarget.prototype.addEventListener;
      EventTarget.prototype.addEventListener = function (type, ...rest) {
        if (!type.startsWith("deviceorientation")) listen.call(this, type, ...rest);
      };
    }],
  ];
  for (const [name, init] of silentSensors) {
    test(`a motion sensor that never reports (${name}) is said on the panorama, and dragging turns it`, async () => {
      const { context, page } = await walkToTheClockGate(phone, ["accelerometer", "gyroscope", "magnetometer"], init);
      try {
        if (await page.isVisible("#motion")) await page.tap("#motion");
        await noticeShows(page, "This device reports no motion: drag the picture to look around.");
        await assertDragTurns(page);
      } finally {
        await context.close();
      }
    });
  }
});

// Plays a walk or a scenario in the page (its address asks for it), and
// returns its exit status, summary and the files it left.
async function playInBrowser(url, viewport) {
  const context = await browser.newContext(viewport);
  const page = await context.newPage();
  try {
    await page.goto(url);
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
    return { status, output, summary: JSON.parse(output["summary.json"]?.toString() ?? "{}") };
  } finally {
    await context.close();
  }
}

// As the desktop's golden pictures are compared: at most 1 % of the pixels off by more than 40 on a channel.
function assertPicturesMatch(output, names, reference) {
  assert.ok(names.length >= 3, names.join(", "));
  for (const name of names) {
    const { off, total } = comparePictures(readPng(output[name]), readPng(readFileSync(reference(name))), 40);
    assert.ok(off <= total * 0.01, `${name}: ${off} of ${total} pixels differ by more than 40`);
  }
}

const failedSteps = (summary) => JSON.stringify(summary.steps?.filter((s) => s.result !== "passed"), null, 1);

describe("scenarios in the browser", () => {
  test("the demo walk passes every step, and its pictures match the desktop's", async () => {
    const { status, output, summary } = await playInBrowser(server.url + "?demo", desktop);
    assert.equal(status, 0, failedSteps(summary));
    const desktopOut = mkdtempSync(join(tmpdir(), "promenade-desktop-demo-"));
    execFileSync(join(root, "build/app/promenade"), ["demo", join(site, "tour"), "-o", desktopOut],
                 { env: { ...process.env, PROMENADE_AUDIO_OUTPUT: "silent" }, stdio: "ignore" });
    const pictures = Object.keys(output).filter((name) => name.endsWith(".png")).sort();
    assertPicturesMatch(output, pictures, (name) => join(desktopOut, name));
    rmSync(desktopOut, { recursive: true, force: true });
  });

  // The desktop's own scenario tests and the golden pictures they keep, at their sizes.
  const goldenTours = [
    { tour: "screens", script: "scenarios/screens.json", golden: "tests/fixtures/ui", viewport: { width: 1280, height: 720 } },
    { tour: "panorama", script: "scenarios/visit.json", golden: "tests/fixtures/panorama", viewport: { width: 640, height: 480 } },
  ];
  for (const { tour, script, golden, viewport } of goldenTours) {
    test(`the ${tour} fixture tour's scenario matches the desktop's golden pictures`, async () => {
      const folder = mkdtempSync(join(tmpdir(), `promenade-site-${tour}-`));
      execFileSync(join(root, "build/app/promenade"), ["export-web", join(root, "tests/fixtures/tours", tour), "-o", folder, "--wasm", site],
                   { stdio: "ignore" });
      const exported = await serve(folder);
      try {
        const { status, output, summary } = await playInBrowser(`${exported.url}?scenario=${script}`, { viewport, deviceScaleFactor: 1 });
        assert.equal(status, 0, failedSteps(summary));
        const kept = readdirSync(join(root, golden));
        const pictures = Object.keys(output).filter((name) => kept.includes(name)).sort();
        assertPicturesMatch(output, pictures, (name) => join(root, golden, name));
      } finally {
        await exported.close();
        rmSync(folder, { recursive: true, force: true });
      }
    });
  }
});
