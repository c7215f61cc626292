import { spawn } from "node:child_process";
import { chromium } from "playwright-core";
const dir = process.argv[2], dsf = +(process.argv[3] || 1), strokes = +(process.argv[4] || 50);
const server = spawn("python3", ["/work/wt-i26b/tools/web_serve.py", dir, "--port", "0"], { stdio: ["ignore", "pipe", "inherit"] });
const url = await new Promise((r) => server.stdout.on("data", (d) => { const m = /http:\/\/[0-9.:]+\//.exec(String(d)); if (m) r(m[0]); }));
const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--disable-gpu", "--disable-quic", "--no-first-run"], chromiumSandbox: false });
const ctx = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: dsf, hasTouch: true, isMobile: true });
const p = await ctx.newPage();
await p.goto(url + "?scene=Playground");
await p.waitForFunction(() => window.Module && Module.scene === "Playground");
const cdp = await ctx.newCDPSession(p);
const W = 412, H = Math.floor(412*16/9), top = (915-H)/2, u = W/1080;
const fc = (x, y) => ({ x: W/2 + x*u, y: top + H/2 - y*u });
for (let i = 0; i < strokes; i++) {
  const y = 600 - (i % 10) * 40, x = -380 + Math.floor(i / 10) * 160;
  const a = fc(x, y), b = fc(x + 110, y - 20);
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x: a.x, y: a.y, id: 1 }] });
  for (let k = 1; k <= 4; k++) { await new Promise((r) => setTimeout(r, 17)); await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: [{ x: a.x + (b.x-a.x)*k/4, y: a.y + (b.y-a.y)*k/4, id: 1 }] }); }
  await new Promise((r) => setTimeout(r, 17));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}
await p.waitForTimeout(3000);
const prof = !process.env.NOPROF;
if (prof) await cdp.send("Profiler.enable");
if (prof) await cdp.send("Profiler.setSamplingInterval", { interval: 200 });
if (prof) await cdp.send("Profiler.start");
const f0 = await p.evaluate(() => Module.frames);
await p.waitForTimeout(3000);
const f1 = await p.evaluate(() => Module.frames);
if (!prof) { console.log("fps", ((f1 - f0) / 3).toFixed(1), "work", await p.evaluate(() => Module.workTimes.slice(-120).sort((a,b)=>a-b)[60]), "scale", await p.evaluate(() => Module.renderScale() + " " + canvas.width + "x" + canvas.height)); await browser.close(); server.kill(); process.exit(0); }
const { profile } = await cdp.send("Profiler.stop");
const self = new Map(); const byId = new Map(profile.nodes.map((n) => [n.id, n]));
const dt = profile.timeDeltas; let total = 0;
profile.samples.forEach((id, i) => { const n = byId.get(id); const k = n.callFrame.functionName || "(" + n.callFrame.url.split("/").pop() + ")"; self.set(k, (self.get(k) || 0) + (dt[i] || 0)); total += dt[i] || 0; });
const top30 = [...self.entries()].sort((a, b) => b[1] - a[1]).slice(0, 40);
console.log("fps", ((f1 - f0) / 3).toFixed(1), "work median", await p.evaluate(() => Module.workTimes.slice(-120).sort((a,b)=>a-b)[60]));
for (const [k, v] of top30) console.log((100 * v / total).toFixed(1) + "%", k.slice(0, 120));
await browser.close(); server.kill();
