import { serve, launch, openTour, desktop, phone, tap, waitForValue, write } from "./harness.js";
const server = await serve(process.argv[2]);
const browser = await launch();
const shape = process.argv[3] === "phone" ? phone : desktop;
const { context, page } = await openTour(browser, server.url, shape);
await waitForValue(page, { $object: "Canvas/MapView", $component: "CanvasGroup" }, "alpha", 1);
await page.waitForFunction(() => window.promenadeFilesLoaded === true, null, { timeout: 60000 });
await tap(page, { $object: "Canvas/MapView/Safe/TopBar/Places" });
await tap(page, { $object: "Canvas/PoiList/Safe/List/poi-porte" });
await waitForValue(page, { $object: "Canvas/Fader", $component: "CanvasGroup" }, "alpha", 0);
await page.waitForTimeout(1000);
const cdp = await context.newCDPSession(page);
await cdp.send("Profiler.enable");
await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
await page.evaluate(() => {
  const engine = window.promenade;
  const t0 = performance.now();
  engine.preMainLoop = () => {
    const pan = String(36 * (performance.now() - t0) / 1000);
    engine._free(engine.ccall("promenade_write", "number", ["string", "string", "string"], [JSON.stringify({ $object: "Panorama", $component: "Pano" }), "pan", pan]));
  };
});
await cdp.send("Profiler.start");
await page.waitForTimeout(6000);
const { profile } = await cdp.send("Profiler.stop");
const self = new Map();
const dt = profile.timeDeltas;
const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const counts = new Map();
profile.samples.forEach((id, i) => counts.set(id, (counts.get(id) || 0) + (dt[i] || 0)));
let total = 0;
for (const [id, t] of counts) {
  const n = byId.get(id);
  const name = n.callFrame.functionName || `(${n.callFrame.url.split("/").pop()})`;
  self.set(name, (self.get(name) || 0) + t);
  total += t;
}
const rows = [...self].sort((a, b) => b[1] - a[1]).slice(0, 45);
console.log("total ms", (total / 1000).toFixed(0));
for (const [name, t] of rows) console.log((100 * t / total).toFixed(1).padStart(5), name.slice(0, 120));
await context.close();
await browser.close();
server.close?.();
process.exit(0);
