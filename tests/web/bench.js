// The web build's benchmark, in the headless Chromium of the browser tests
// (ANGLE on Mesa's llvmpipe): for each screen size, on a fresh page each
// repetition,
//   - tap to full resolution: from the finger on the clock gate's row of the
//     places list to the frame after which its six full-resolution faces are
//     on the GPU, through the real screens (map, places list, panorama);
//   - the panorama's frame: the engine's whole frame turning 36°/s at a
//     horizontal field of view of 90°, on the browser's animation frames with
//     a 1x1 read-back after each (so the GPU's work is inside the time);
//   - the floor: in the same page, a bare full-screen cube-map draw of the same
//     six faces in plain WebGL 2, timed the same way, and a cleared screen
//     alone (what the read-back and the browser's frame cost by themselves);
// and the export's download: the wasm gzipped and what the page fetches before
// the first scene runs. Medians of the repetitions, with their spread.
//
//   node tests/web/bench.js [--repetitions 5] [--frames 120] [--json out.json]
//
// It reads the exported site of scripts/test (build-web/site, or PROMENADE_SITE).
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { desktop, launch, openTour, phone, serve, site, tap, waitForValue, write } from "./harness.js";

const { values: options } = parseArgs({
  options: { repetitions: { type: "string", default: "5" }, frames: { type: "string", default: "120" }, json: { type: "string" } },
});
const repetitions = Number(options.repetitions);
const frames = Number(options.frames);
const warmUp = 20;

const panorama = "pano-porte";
const faces = ["right", "left", "top", "bottom", "front", "back"].map((side) => `tour/media/pano/porte/day-${side}.jpg`);
const pano = { $object: "Panorama", $component: "Pano" };

// From the map, through the places list, to the clock gate's panorama; the
// time runs from the finger going down on its row.
async function tapToFullResolution(page) {
  await waitForValue(page, { $object: "Canvas/MapView", $component: "CanvasGroup" }, "alpha", 1);
  await page.waitForFunction(() => window.promenadeFilesLoaded === true, null, { timeout: 60000 });
  await tap(page, { $object: "Canvas/MapView/Safe/TopBar/Places" });
  await page.evaluate((panorama) => {
    const engine = window.promenade;
    const timing = (window.benchTap = { down: null, resident: null });
    addEventListener("pointerdown", () => { timing.down ??= performance.now(); }, { capture: true });
    engine.postMainLoop = () => {
      if (timing.down === null || timing.resident !== null) return;
      if (engine.ccall("promenade_faces_resident", "number", ["string"], [panorama])) timing.resident = performance.now();
    };
  }, panorama);
  await tap(page, { $object: "Canvas/PoiList/Safe/List/poi-porte" });
  await page.waitForFunction(() => window.benchTap.resident !== null, null, { timeout: 30000 });
  await waitForValue(page, { $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha", 0);
  return page.evaluate(() => {
    window.promenade.postMainLoop = null;
    return window.benchTap.resident - window.benchTap.down;
  });
}

// The vertical field of view that gives 90° across the canvas.
function verticalFov(width, height) {
  return (2 * Math.atan(Math.tan(Math.PI / 4) * (height / width)) * 180) / Math.PI;
}

// Puts a frame timer in the page: a frame's time runs from its start to the
// end of a 1x1 read-back after it, which waits for the GPU's work.
function installTimer() {
  window.benchTimer = (gl, count, warmUp) => {
    const pixel = new Uint8Array(4);
    const times = [];
    let first = null;
    let finish;
    return {
      finished: new Promise((done) => { finish = done; }),
      seconds(now) {
        first ??= now;
        return (now - first) / 1000;
      },
      // False once the frames are counted.
      end(started) {
        const bound = gl.getParameter(gl.READ_FRAMEBUFFER_BINDING);
        gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
        gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
        gl.bindFramebuffer(gl.READ_FRAMEBUFFER, bound);
        times.push(performance.now() - started);
        if (times.length < warmUp + count) return true;
        finish(times.slice(warmUp));
        return false;
      },
    };
  };
}

async function engineFrames(page, width, height) {
  await write(page, pano, "fov", verticalFov(width, height));
  await page.evaluate(installTimer);
  return page.evaluate(([count, warmUp, target]) => {
    const engine = window.promenade;
    const timer = window.benchTimer(document.getElementById("canvas").getContext("webgl2"), count, warmUp);
    let started = 0;
    // The turn is set before the frame's clock starts.
    engine.preMainLoop = () => {
      const pan = String(36 * timer.seconds(performance.now()));
      engine._free(engine.ccall("promenade_write", "number", ["string", "string", "string"], [target, "pan", pan]));
      started = performance.now();
    };
    engine.postMainLoop = () => {
      if (!timer.end(started)) engine.preMainLoop = engine.postMainLoop = null;
    };
    return timer.finished;
  }, [frames, warmUp, JSON.stringify(pano)]);
}

// The browser's floor: the same faces on a cube map, one full-screen triangle
// that looks them up along each pixel's ray, on a canvas over the paused engine.
async function floorFrames(page) {
  await page.evaluate(installTimer);
  return page.evaluate(async ([count, warmUp, faces]) => {
    const engine = window.promenade;
    engine.pauseMainLoop();
    const under = document.getElementById("canvas");
    const canvas = document.createElement("canvas");
    canvas.width = under.width;
    canvas.height = under.height;
    canvas.style.cssText = "position:fixed;inset:0;width:100%;height:100%;z-index:10";
    document.body.appendChild(canvas);
    const gl = canvas.getContext("webgl2", { alpha: false, depth: true, antialias: false, preserveDrawingBuffer: true });
    const compile = (type, text) => {
      const shader = gl.createShader(type);
      gl.shaderSource(shader, text);
      gl.compileShader(shader);
      return shader;
    };
    const program = gl.createProgram();
    gl.attachShader(program, compile(gl.VERTEX_SHADER, `#version 300 es
      out vec2 screen;
      void main() {
        screen = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
        gl_Position = vec4(screen, 0.0, 1.0);
      }`));
    gl.attachShader(program, compile(gl.FRAGMENT_SHADER, `#version 300 es
      precision highp float;
      uniform samplerCube faces;
      uniform vec2 halfExtent;
      uniform float pan;
      in vec2 screen;
      out vec4 colour;
      void main() {
        vec3 ray = vec3(screen * halfExtent, 1.0);
        float c = cos(pan), s = sin(pan);
        colour = texture(faces, vec3(c * ray.x + s * ray.z, ray.y, c * ray.z - s * ray.x));
      }`));
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) throw new Error(gl.getProgramInfoLog(program));
    gl.useProgram(program);
    const texture = gl.createTexture();
    gl.bindTexture(gl.TEXTURE_CUBE_MAP, texture);
    const pictures = await Promise.all(faces.map(async (face) => createImageBitmap(await (await fetch(face)).blob())));
    pictures.forEach((picture, i) =>
      gl.texImage2D(gl.TEXTURE_CUBE_MAP_POSITIVE_X + i, 0, gl.RGB8, gl.RGB, gl.UNSIGNED_BYTE, picture));
    for (const [name, value] of [[gl.TEXTURE_MIN_FILTER, gl.LINEAR], [gl.TEXTURE_MAG_FILTER, gl.LINEAR],
                                 [gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE], [gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE]])
      gl.texParameteri(gl.TEXTURE_CUBE_MAP, name, value);
    gl.viewport(0, 0, canvas.width, canvas.height);
    gl.uniform2f(gl.getUniformLocation(program, "halfExtent"), 1, canvas.height / canvas.width);
    const pan = gl.getUniformLocation(program, "pan");
    // With `draw` off only the screen is cleared: what a frame's read-back costs alone.
    const timeFrames = (draw) => {
      const timer = window.benchTimer(gl, count, warmUp);
      const frame = (now) => {
        const started = performance.now();
        gl.uniform1f(pan, (36 * timer.seconds(now) * Math.PI) / 180);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
        if (draw) gl.drawArrays(gl.TRIANGLES, 0, 3);
        if (timer.end(started)) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      return timer.finished;
    };
    const times = { draw: await timeFrames(true), readBack: await timeFrames(false) };
    gl.getExtension("WEBGL_lose_context")?.loseContext();
    canvas.remove();
    engine.resumeMainLoop();
    return times;
  }, [frames, warmUp, faces]);
}

function median(values) {
  const sorted = values.slice().sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
}

// "median (min–max)" of the repetitions' figures.
function summary(values, digits = 2) {
  const sorted = values.slice().sort((a, b) => a - b);
  return { median: median(sorted), min: sorted[0], max: sorted[sorted.length - 1], digits };
}
const text = ({ median, min, max, digits }) => `${median.toFixed(digits)} (${min.toFixed(digits)}–${max.toFixed(digits)})`;

async function measureSize(browser, server, contextOptions) {
  const rows = { tap: [], frame: [], floor: [], readBack: [], ratio: [] };
  for (let repetition = 0; repetition < repetitions; ++repetition) {
    const { context, page, messages } = await openTour(browser, server.url, contextOptions);
    try {
      rows.tap.push(await tapToFullResolution(page));
      const { width, height } = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
      const frame = median(await engineFrames(page, width, height));
      const bare = await floorFrames(page);
      const floor = median(bare.draw);
      rows.frame.push(frame);
      rows.floor.push(floor);
      rows.readBack.push(median(bare.readBack));
      rows.ratio.push(frame / floor);
      process.stderr.write(`  repetition ${repetition + 1}: tap ${rows.tap.at(-1).toFixed(0)} ms, frame ${frame.toFixed(2)} ms, floor ${floor.toFixed(2)} ms\n`);
    } catch (error) {
      error.message += "\n" + messages.join("\n");
      throw error;
    } finally {
      await context.close();
    }
  }
  return {
    tap: summary(rows.tap, 0), frame: summary(rows.frame), floor: summary(rows.floor), readBack: summary(rows.readBack),
    ratio: summary(rows.ratio),
  };
}

// What a visitor downloads: the wasm and the page's script gzipped, the files
// the page fetches before the first scene runs (as the page reports them), and
// everything that crosses the network on a first visit until the tour is kept
// for offline use (from the server's log).
async function downloadSizes(browser) {
  const gzipped = (file) => gzipSync(readFileSync(join(site, file)), { level: 9 }).length;
  const log = [];
  const logged = await serve(site, log);
  const { context, page } = await openTour(browser, logged.url, desktop);
  try {
    const first = await page.evaluate(() => window.promenadeFirstScene);
    await page.waitForFunction(() => document.getElementById("status").textContent === "Offline ready", null, { timeout: 60000 });
    const visit = log.reduce((sum, path) => {
      const file = join(site, path.endsWith("/") ? path + "index.html" : path);
      return sum + (existsSync(file) ? statSync(file).size : 0);
    }, 0);
    return { wasm: gzipped("promenade.wasm"), script: gzipped("promenade.js"), first, visit, requests: log.length };
  } finally {
    await context.close();
    await logged.close();
  }
}

const server = await serve();
const browser = await launch();
const results = { repetitions, frames, sizes: {} };
try {
  for (const [name, size] of [["1280 x 720", desktop], ["412 x 915 at 2.625", phone]]) {
    process.stderr.write(`${name}:\n`);
    results.sizes[name] = await measureSize(browser, server, size);
  }
  results.download = await downloadSizes(browser);
} finally {
  await browser.close();
  await server.close();
}

console.log(`Medians of ${repetitions} repetitions (min–max); a frame is the median of ${frames} frames.\n`);
console.log("| screen | tap to full resolution (ms) | panorama frame (ms) | bare cube-map draw (ms) | frame / draw | read-back alone (ms) |");
console.log("|---|---|---|---|---|---|");
for (const [name, row] of Object.entries(results.sizes))
  console.log(`| ${name} | ${text(row.tap)} | ${text(row.frame)} | ${text(row.floor)} | ${text(row.ratio)} | ${text(row.readBack)} |`);
const { wasm, script, first, visit, requests } = results.download;
console.log(`\nwasm gzipped: ${wasm} bytes; promenade.js gzipped: ${script} bytes; before the first scene the page fetched ` +
            `${first.files} files, ${first.bytes} bytes (the wasm included, uncompressed), in ${first.milliseconds.toFixed(0)} ms; ` +
            `the first visit until "Offline ready": ${requests} requests, ${visit} bytes`);
if (options.json) writeFileSync(options.json, JSON.stringify(results, null, 1) + "\n");
