// The web build's benchmark, in the headless Chromium of the browser tests
// (tests/web/harness.js: ANGLE on Mesa's llvmpipe), on the site scripts/test
// exports (build-web/site, or PROMENADE_SITE), at 1280 x 720 and on the
// tests' phone (412 x 915 at 2.625). For each screen size, each repetition:
// on a fresh page,
//   - page open to first frame: from asking the browser for the page to the
//     canvas showing the map (more than 20 colours, looked at every few
//     milliseconds): fetching the page, the wasm and the tour, compiling,
//     opening the tour and its scene, the first frames;
//   - tap to full resolution: from the finger on the clock gate's row of the
//     places list to the frame after which its six full-resolution faces are
//     on the GPU, through the real screens (map, places list, panorama);
//   - the panorama's frame: the engine's whole frame turning 36°/s at a
//     horizontal field of view of 90°, on the browser's animation frames with
//     a 1x1 read-back after each (so the GPU's work is inside the time);
//   - the floor: in the same page, a bare full-screen cube-map draw of the same
//     six faces in plain WebGL 2, timed the same way, and a cleared screen
//     alone (what the read-back and the browser's frame cost by themselves);
//     and the same draw after 0.5 ms of script: on llvmpipe the browser's own
//     compositing of the page takes the GPU thread for about 2.5 ms early in
//     each animation frame, and a frame whose GL arrives later than about a
//     quarter of a millisecond in waits for it, so any viewer with a little
//     script per frame pays it and the bare draw does not;
//   - frames back to back: the loop paused, 60 of the engine's frames run in
//     one go (turning as above, the cost of setting the turn taken out), each
//     sent to the GPU at its end as the browser does at the end of an
//     animation frame, then one read-back, against 60 bare draws the same way:
//     what a frame costs the page with the browser's compositing out of the
//     time, the script of one frame overlapping the GPU's work of the last as
//     it does from frame to frame;
// and on another fresh page, whose position the browser's geolocation gives,
//   - arrival to full resolution: from the proximity watcher noticing the
//     clock gate to the first frame after the cover's fade-in (400 ms alone),
//     which holds until the panorama's faces are all uploaded. The browser
//     decodes on the page's main thread (no worker threads), at most 8 ms a
//     frame.
// Then the export's download: the wasm gzipped and what the page fetches
// before the first scene runs. Medians of the repetitions, with their spread.
//
//   node bench/web/WebBench.mjs [--repetitions 5] [--frames 120] [--json out.json]
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { parseArgs } from "node:util";
import { gzipSync } from "node:zlib";
import { colours, desktop, launch, openTour, phone, serve, site, tap, waitForValue, write } from "../../tests/web/harness.js";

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

// The engine's frames back to back (see above): per frame, in ms, for each of `bursts` runs.
async function engineBursts(page, bursts = 7, count = 60) {
  return page.evaluate(([bursts, count, target]) => {
    const engine = window.promenade;
    engine.pauseMainLoop();
    const gl = document.getElementById("canvas").getContext("webgl2");
    const pixel = new Uint8Array(4);
    const finish = () => {
      gl.bindFramebuffer(gl.READ_FRAMEBUFFER, null);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
    };
    const turn = (i) =>
      engine._free(engine.ccall("promenade_write", "number", ["string", "string", "string"], [target, "pan", String((36 * i) / 60)]));
    let now = performance.now();
    const perFrame = [];
    for (let burst = 0; burst < bursts; ++burst) {
      finish();
      let started = performance.now();
      for (let i = 0; i < count; ++i) turn(i);
      const turning = performance.now() - started;
      finish();
      started = performance.now();
      for (let i = 0; i < count; ++i) {
        turn(i);
        now += 1000 / 60;
        engine._promenade_frame(now);
        gl.flush();
      }
      finish();
      perFrame.push((performance.now() - started - turning) / count);
    }
    engine.resumeMainLoop();
    return perFrame;
  }, [bursts, count, JSON.stringify(pano)]);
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
    const timeFrames = (draw, scriptMilliseconds = 0) => {
      const timer = window.benchTimer(gl, count, warmUp);
      const frame = (now) => {
        const started = performance.now();
        while (performance.now() - started < scriptMilliseconds);
        gl.uniform1f(pan, (36 * timer.seconds(now) * Math.PI) / 180);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
        if (draw) gl.drawArrays(gl.TRIANGLES, 0, 3);
        if (timer.end(started)) requestAnimationFrame(frame);
      };
      requestAnimationFrame(frame);
      return timer.finished;
    };
    const drawAll = (frames) => {
      for (let i = 0; i < frames; ++i) {
        gl.uniform1f(pan, (36 * (i / 60) * Math.PI) / 180);
        gl.clear(gl.COLOR_BUFFER_BIT | gl.DEPTH_BUFFER_BIT);
        gl.drawArrays(gl.TRIANGLES, 0, 3);
        gl.flush();
      }
    };
    const pixel = new Uint8Array(4);
    const bursts = [];
    for (let burst = 0; burst < 7; ++burst) {
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      const started = performance.now();
      drawAll(60);
      gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
      bursts.push((performance.now() - started) / 60);
    }
    const times = { draw: await timeFrames(true), readBack: await timeFrames(false), afterScript: await timeFrames(true, 0.5), bursts };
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

// Opens the tour on a fresh page; the time runs from asking for the page to
// the map on the canvas.
async function openToFirstFrame(browser, url, contextOptions) {
  const began = Date.now();
  const opened = await openTour(browser, url, contextOptions);
  while ((await colours(opened.page)) <= 20) await opened.page.waitForTimeout(1);
  return { ...opened, elapsed: Date.now() - began };
}

const start = { longitude: 5.5512102, latitude: 46.905955 };
const clockGate = { longitude: 5.5515393, latitude: 46.905955 };

// The visitor walks up to the clock gate; the time runs from the closest place
// being set to the first frame after the opaque cover lifts over the panorama.
async function arrivalToFullResolution(browser, url, contextOptions) {
  const { context, page, messages } = await openTour(browser, url, { ...contextOptions, permissions: ["geolocation"], geolocation: start });
  try {
    await page.waitForTimeout(1500);  // the map view settled
    const watching = page.evaluate(() => new Promise((resolve) => {
      const engine = window.promenade;
      const read = (target, field) => {
        const answer = engine.ccall("promenade_read", "number", ["string", "string"], [JSON.stringify(target), field]);
        const text = engine.UTF8ToString(answer);
        engine._free(answer);
        return JSON.parse(text);
      };
      let arrived = null, opaque = false;
      const tick = () => {
        const now = performance.now();
        if (arrived === null && read({ $ref: "closest-poi" }, "_value")) arrived = now;
        const alpha = read({ $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha");
        opaque = opaque || (arrived !== null && alpha === 1);
        if (opaque && alpha < 1 && read({ $object: "Panorama" }, "activeInHierarchy")) resolve(now - arrived);
        else requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }));
    await context.setGeolocation(clockGate);
    return await watching;
  } catch (error) {
    error.message += "\n" + messages.join("\n");
    throw error;
  } finally {
    await context.close();
  }
}

async function measureSize(browser, server, contextOptions) {
  const rows = { open: [], tap: [], arrival: [], frame: [], floor: [], readBack: [], ratio: [], floorAfterScript: [],
                 burst: [], burstFloor: [], burstRatio: [] };
  for (let repetition = 0; repetition < repetitions; ++repetition) {
    const { context, page, messages, elapsed } = await openToFirstFrame(browser, server.url, contextOptions);
    try {
      rows.open.push(elapsed);
      rows.tap.push(await tapToFullResolution(page));
      const { width, height } = await page.evaluate(() => ({ width: canvas.width, height: canvas.height }));
      const frame = median(await engineFrames(page, width, height));
      const burst = median(await engineBursts(page));
      const bare = await floorFrames(page);
      const floor = median(bare.draw);
      rows.frame.push(frame);
      rows.floor.push(floor);
      rows.readBack.push(median(bare.readBack));
      rows.ratio.push(frame / floor);
      rows.floorAfterScript.push(median(bare.afterScript));
      rows.burst.push(burst);
      rows.burstFloor.push(median(bare.bursts));
      rows.burstRatio.push(burst / median(bare.bursts));
    } catch (error) {
      error.message += "\n" + messages.join("\n");
      throw error;
    } finally {
      await context.close();
    }
    rows.arrival.push(await arrivalToFullResolution(browser, server.url, contextOptions));
    process.stderr.write(`  repetition ${repetition + 1}: open ${elapsed} ms, tap ${rows.tap.at(-1).toFixed(0)} ms, ` +
                         `arrival ${rows.arrival.at(-1).toFixed(0)} ms, frame ${rows.frame.at(-1).toFixed(2)} ms, ` +
                         `floor ${rows.floor.at(-1).toFixed(2)} ms, back to back ${rows.burst.at(-1).toFixed(2)} ms ` +
                         `against ${rows.burstFloor.at(-1).toFixed(2)} ms\n`);
  }
  const figures = {};
  for (const [name, values] of Object.entries(rows)) figures[name] = summary(values, ["open", "tap", "arrival"].includes(name) ? 0 : 2);
  return figures;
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
console.log("| screen | page open to first frame (ms) | tap to full resolution (ms) | arrival to full resolution (ms) |");
console.log("|---|---|---|---|");
for (const [name, row] of Object.entries(results.sizes))
  console.log(`| ${name} | ${text(row.open)} | ${text(row.tap)} | ${text(row.arrival)} |`);
console.log("\n| screen | panorama frame (ms) | bare cube-map draw (ms) | frame / draw | the draw after 0.5 ms of script (ms) | read-back alone (ms) |");
console.log("|---|---|---|---|---|---|");
for (const [name, row] of Object.entries(results.sizes))
  console.log(`| ${name} | ${text(row.frame)} | ${text(row.floor)} | ${text(row.ratio)} | ${text(row.floorAfterScript)} | ${text(row.readBack)} |`);
console.log("\n| screen | engine frames back to back (ms a frame) | bare draws back to back (ms a draw) | engine / draw |");
console.log("|---|---|---|---|");
for (const [name, row] of Object.entries(results.sizes))
  console.log(`| ${name} | ${text(row.burst)} | ${text(row.burstFloor)} | ${text(row.burstRatio)} |`);
const { wasm, script, first, visit, requests } = results.download;
console.log(`\nwasm gzipped: ${wasm} bytes; promenade.js gzipped: ${script} bytes; before the first scene the page fetched ` +
            `${first.files} files, ${first.bytes} bytes (the wasm included, uncompressed), in ${first.milliseconds.toFixed(0)} ms; ` +
            `the first visit until "Offline ready": ${requests} requests, ${visit} bytes`);
if (options.json) writeFileSync(options.json, JSON.stringify(results, null, 1) + "\n");
