// What the browser tests and the benchmark share: the exported site served
// from loopback, and Debian's headless Chromium driven by playwright-core
// (the browser on PATH; nothing is downloaded).
import { execFileSync } from "node:child_process";
import { createReadStream, existsSync, statSync } from "node:fs";
import { createServer } from "node:http";
import { extname, join, normalize, resolve } from "node:path";
import { setTimeout as sleep } from "node:timers/promises";
import assert from "node:assert/strict";
import { chromium } from "playwright-core";

export const root = resolve(import.meta.dirname, "../..");
// The site scripts/test exports before the browser tests (PROMENADE_SITE overrides).
export const site = resolve(process.env.PROMENADE_SITE || join(root, "build-web/site"));

const types = {
  ".html": "text/html", ".js": "text/javascript", ".wasm": "application/wasm", ".json": "application/json",
  ".webmanifest": "application/manifest+json", ".png": "image/png", ".jpg": "image/jpeg", ".ogg": "audio/ogg",
};

// A static server of the site on 127.0.0.1; `log` gets every path asked for.
export async function serve(folder = site, log = []) {
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    log.push(path);
    const file = normalize(join(folder, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(folder) || !existsSync(file) || !statSync(file).isFile()) {
      response.writeHead(404).end("not found");
      return;
    }
    response.writeHead(200, { "Content-Type": types[extname(file)] || "application/octet-stream", "Cache-Control": "no-cache" });
    createReadStream(file).pipe(response);
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return { url: `http://127.0.0.1:${server.address().port}/`, log, close: () => new Promise((done) => server.close(done)) };
}

function chromiumPath() {
  return execFileSync("sh", ["-c", "command -v chromium || command -v chromium-browser"]).toString().trim();
}

// WebGL 2 on Mesa's llvmpipe through ANGLE, as the field's web viewers are measured.
export async function launch() {
  return chromium.launch({
    executablePath: chromiumPath(),
    headless: true,
    args: ["--use-gl=angle", "--use-angle=gles-egl", "--ignore-gpu-blocklist", "--disable-background-networking",
           "--autoplay-policy=no-user-gesture-required", "--no-sandbox"],
  });
}

// The phone of the tests: 412 x 915 CSS pixels at 2.625, portrait, touch.
export const phone = { viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, isMobile: true, hasTouch: true };
export const desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

// Opens the page and waits until the tour's first scene runs; `init` runs in
// the page before its own scripts (to stand in for a browser's behaviour).
export async function openTour(browser, url, contextOptions = desktop, init = null) {
  const context = await browser.newContext(contextOptions);
  if (init) await context.addInitScript(init);
  const page = await context.newPage();
  const messages = [];
  page.on("console", (message) => messages.push(message.text()));
  page.on("pageerror", (error) => messages.push("page error: " + error.message));
  await page.goto(url);
  await page.waitForFunction(() => document.getElementById("loading").hidden, null, { timeout: 60000 });
  return { context, page, messages };
}

// A field of the running tour, read as a scenario's expectation reads it.
export function read(page, target, field) {
  return page.evaluate(([target, field]) => {
    const engine = window.promenade;
    const answer = engine.ccall("promenade_read", "number", ["string", "string"], [JSON.stringify(target), field]);
    const text = engine.UTF8ToString(answer);
    engine._free(answer);
    return JSON.parse(text);
  }, [target, field]);
}

// Reads a value until `accept` takes it, and returns it; the last value read
// goes to `fail` when none came within `timeout` ms.
export async function waitUntil(readValue, accept, fail, timeout = 20000) {
  const deadline = Date.now() + timeout;
  let value;
  while (Date.now() < deadline) {
    value = await readValue();
    if (accept(value)) return value;
    await sleep(100);
  }
  return fail(value);
}

export function waitForValue(page, target, field, wanted, timeout = 20000) {
  return waitUntil(() => read(page, target, field), (value) => JSON.stringify(value) === JSON.stringify(wanted),
                   (value) => assert.deepEqual(value, wanted, `${JSON.stringify(target)}.${field}`), timeout);
}

// Sets a field of the running tour, as a scenario's "set" step does.
export async function write(page, target, field, value) {
  const answer = await page.evaluate(([target, field, value]) => {
    const engine = window.promenade;
    const answer = engine.ccall("promenade_write", "number", ["string", "string", "string"], [JSON.stringify(target), field, JSON.stringify(value)]);
    const text = engine.UTF8ToString(answer);
    engine._free(answer);
    return JSON.parse(text);
  }, [target, field, value]);
  assert.deepEqual(answer, {}, `${JSON.stringify(target)}.${field} = ${JSON.stringify(value)}`);
}

// Where the engine shows an object, in the page's CSS pixels from the top-left:
// its centre, or the point at `anchor` ([x, y], fractions of its UI rectangle
// from the bottom-left), as a scenario's tap finds it.
export async function screenPoint(page, target, anchor = null) {
  const point = await page.evaluate(([target, anchor]) => {
    const engine = window.promenade;
    const answer = engine.ccall("promenade_screen_point", "number", ["string", "string"], [JSON.stringify(target), JSON.stringify(anchor)]);
    const text = engine.UTF8ToString(answer);
    engine._free(answer);
    return JSON.parse(text);
  }, [target, anchor]);
  assert.ok(Array.isArray(point), JSON.stringify(point));
  const { ratio, height } = await page.evaluate(() => ({ ratio: devicePixelRatio, height: canvas.height }));
  return { x: point[0] / ratio, y: (height - point[1]) / ratio };
}

// The UI rectangle of an object on the page, in CSS pixels: a screenshot's clip.
export async function screenRectangle(page, target) {
  const [low, high] = [await screenPoint(page, target, [0, 0]), await screenPoint(page, target, [1, 1])];
  return { x: low.x, y: high.y, width: high.x - low.x, height: low.y - high.y };
}

// Taps where the engine shows an object, once the view that holds it has
// slid into place: with a finger on a touch screen, else with the mouse.
export async function tap(page, target) {
  await page.waitForTimeout(700);
  const { x, y } = await screenPoint(page, target);
  const touch = await page.evaluate(() => navigator.maxTouchPoints > 0);
  await (touch ? page.touchscreen.tap(x, y) : page.mouse.click(x, y));
}

// How many distinct colours the canvas shows (a blank canvas shows one).
export function colours(page) {
  return page.evaluate(() => {
    const canvas = document.getElementById("canvas");
    const copy = document.createElement("canvas");
    copy.width = canvas.width;
    copy.height = canvas.height;
    const context = copy.getContext("2d");
    context.drawImage(canvas, 0, 0);
    const pixels = context.getImageData(0, 0, copy.width, copy.height).data;
    const seen = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) seen.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return seen.size;
  });
}
