// Plays the web build of scribball in headless Chromium, as a phone user would, and
// checks each step: the splash shows, a tap on Play reaches the mode screen, a level
// loads from the level select, a stroke drawn with touch events falls, a recorded
// solution replayed in the page finishes its level, and the progress survives a reload.
// Screenshots of every step go to the folder given as the first argument.
//
// Usage: node run.mjs SHOTS_FOLDER   (the page must be built: scripts/web --build-only)
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const shots = path.resolve(process.argv[2] || path.join(root, "build/web-shots"));
fs.mkdirSync(shots, { recursive: true });

// The phone: a 412x915 portrait screen with touch.
const VIEW = { width: 412, height: 915 };
// The game's picture is 9:16, letterboxed in the page; the UI is laid out on 1080x1920.
const pictureH = Math.min(VIEW.height, (VIEW.width * 16) / 9);
const pictureW = (pictureH * 9) / 16;
const left = (VIEW.width - pictureW) / 2, top = (VIEW.height - pictureH) / 2;
const unit = pictureW / 1080;
// A point given from the picture's centre in reference units, y up.
const fromCentre = (x, y) => ({ x: left + pictureW / 2 + x * unit, y: top + pictureH / 2 - y * unit });

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log("ok: " + what); }
  else { failed++; console.log("FAILED: " + what); }
}

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("which", [name], { encoding: "utf8" }).trim(); } catch {}
  }
  throw new Error("no Chromium on PATH (set CHROMIUM to its path)");
}

function serve() {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "tools/web_serve.py"), path.join(root, "build/web"), "--port", "0"],
      { stdio: ["ignore", "pipe", "inherit"] });
    server.stdout.on("data", (d) => {
      const m = /http:\/\/[0-9.:]+\//.exec(String(d));
      if (m) resolve({ server, url: m[0] });
    });
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}

const sceneIs = (page, name, timeout = 30000) =>
  page.waitForFunction((n) => window.Module && Module.scene === n, name, { timeout }).then(() => true, () => false);

async function shot(page, name) {
  const file = path.join(shots, name + ".png");
  await page.screenshot({ path: file });
  return PNG.sync.read(fs.readFileSync(file));
}

// The mean height of the pixels of ink colour (#22252B, the first line colour) inside a
// box of the page, or null when there are none.
function inkRow(png, box) {
  let sum = 0, n = 0;
  for (let y = Math.round(box.y0); y < Math.round(box.y1); y++)
    for (let x = Math.round(box.x0); x < Math.round(box.x1); x++) {
      const i = (y * png.width + x) * 4;
      const [r, g, b] = [png.data[i], png.data[i + 1], png.data[i + 2]];
      if (Math.abs(r - 0x22) < 24 && Math.abs(g - 0x25) < 24 && Math.abs(b - 0x2b) < 24) { sum += y; n++; }
    }
  return n > 20 ? sum / n : null;
}

async function touchStroke(cdp, points, frameMs = 17) {
  const at = (p) => [{ x: p.x, y: p.y, id: 1 }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(points[0]) });
  for (const p of points.slice(1)) {
    await new Promise((r) => setTimeout(r, frameMs));
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(p) });
  }
  await new Promise((r) => setTimeout(r, frameMs));
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
}

function line(from, to, steps) {
  const pts = [];
  for (let i = 0; i <= steps; i++)
    pts.push({ x: from.x + ((to.x - from.x) * i) / steps, y: from.y + ((to.y - from.y) * i) / steps });
  return pts;
}

const { server, url } = await serve();
const browser = await chromium.launch({
  executablePath: findChromium(),
  args: ["--disable-background-networking", "--disable-component-update", "--disable-sync",
    "--no-first-run", "--disable-quic", "--autoplay-policy=user-gesture-required"],
});
const figures = {};
try {
  const context = await browser.newContext({ viewport: VIEW, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);

  // 1. The splash.
  const t0 = Date.now();
  await page.goto(url);
  check(await sceneIs(page, "SplashScene", 60000), "the page opens on the splash");
  await page.waitForFunction(() => Module.frames > 2);
  figures.loadToSplashMs = Date.now() - t0;
  await page.waitForTimeout(500);
  await shot(page, "1-splash");

  // 2. A tap on Play reaches the mode screen.
  const play = fromCentre(0, -200);
  await page.touchscreen.tap(play.x, play.y);
  check(await sceneIs(page, "ModeScene"), "a tap on Play reaches the mode screen");
  await page.waitForTimeout(400);
  await shot(page, "2-mode");

  // 3. Classic, then level 1 from the level select.
  const classic = fromCentre(0, 200);
  await page.touchscreen.tap(classic.x, classic.y);
  check(await sceneIs(page, "MenuScene"), "the Classic card opens the level select");
  await page.waitForTimeout(400);
  await shot(page, "3-levels");
  const tile1 = fromCentre(-345, 960 - 400 - 120);
  await page.touchscreen.tap(tile1.x, tile1.y);
  check(await sceneIs(page, "Level1"), "the first tile opens Level1");
  await page.waitForTimeout(600);
  await shot(page, "4-level1");

  // 4. A stroke drawn with a finger falls.
  const a = fromCentre(60, 150), b = fromCentre(300, 150);
  await touchStroke(cdp, line(a, b, 12));
  await page.waitForTimeout(100);
  const box = { x0: a.x - 30, x1: b.x + 30, y0: a.y - 40, y1: VIEW.height - top - 10 };
  const before = inkRow(await shot(page, "5-stroke-drawn"), box);
  await page.waitForTimeout(1500);
  const after = inkRow(await shot(page, "6-stroke-fallen"), box);
  check(before !== null && after !== null && after > before + 20,
    `the stroke falls (ink at ${before && before.toFixed(0)} px, then ${after && after.toFixed(0)} px)`);

  // 5. Fifty strokes on screen: the frame's work time.
  const p = await context.newPage();
  await p.goto(url + "?scene=Playground");
  await sceneIs(p, "Playground");
  const cdp2 = await context.newCDPSession(p);
  for (let i = 0; i < 50; i++) {
    const y = 600 - (i % 10) * 40, x = -380 + Math.floor(i / 10) * 160;
    await touchStroke(cdp2, line(fromCentre(x, y), fromCentre(x + 110, y - 20), 4), 17);
  }
  await p.waitForTimeout(3000);
  const times = await p.evaluate(() => Module.frameTimes.slice(-180));
  times.sort((m, n) => m - n);
  figures.fiftyStrokesFrameMs = { median: times[Math.floor(times.length / 2)], p95: times[Math.floor(times.length * 0.95)] };
  await shot(p, "7-fifty-strokes");
  await p.close();

  // 6. The file store in the page: its cipher (Nettle there) writes the very bytes the
  // desktop build writes with OpenSSL.
  const f = await context.newPage();
  await f.goto(url + "?scene=FileDemoScene");
  await sceneIs(f, "FileDemoScene");
  await f.waitForFunction(() => Module.frames > 10);
  const written = await f.evaluate(() => {
    try { return Array.from(Module.FS.readFile("/data/(DataDemo).zo")); } catch { return null; }
  });
  const expected = Array.from(fs.readFileSync(path.join(here, "expected/(DataDemo).zo")));
  check(written !== null && JSON.stringify(written) === JSON.stringify(expected),
    "the page's file store writes \"(DataDemo).zo\" byte for byte as the desktop build does");
  await f.close();

  // 7. A recorded solution replayed in the page finishes its level.
  await page.goto(url + "?replay=Level1");
  // The game closes its picture when the replay ends: the last view before that is kept.
  let exited = false, lastView = null;
  for (const end = Date.now() + 120000; Date.now() < end;) {
    if (await page.evaluate(() => window.Module && Module.exitStatus !== null)) { exited = true; break; }
    lastView = await page.screenshot();
    await page.waitForTimeout(150);
  }
  if (lastView) fs.writeFileSync(path.join(shots, "8-replay-last-view.png"), lastView);
  const status = await page.evaluate(() => Module.exitStatus);
  const log = await page.evaluate(() => Module.log.join("\n"));
  check(exited && status === 0, "the Level1 solution replayed in the page finishes the level (exit " + status + ")");
  await page.evaluate(() => new Promise((r) => { Module.onFlushed = r; Module.scribballFlush(); }));
  await shot(page, "8-replay-verdict");

  // 8. The progress survives a reload.
  await page.goto(url);
  check(await sceneIs(page, "SplashScene"), "the reloaded page opens on the splash");
  const stored = await page.evaluate(() => {
    const bytes = Module.FS.readFile("/data/settings.db");
    return new TextDecoder("latin1").decode(bytes);
  });
  check(stored.includes("UnLockCLASSIC2") && stored.includes("CompletedCLASSIC1"),
    "Level1's completion and Level2's unlock are in the browser's storage after the reload");
  await page.touchscreen.tap(play.x, play.y);
  await sceneIs(page, "ModeScene");
  await page.waitForTimeout(300);
  await page.touchscreen.tap(classic.x, classic.y);
  await sceneIs(page, "MenuScene");
  await page.waitForTimeout(600);
  await shot(page, "9-levels-after-reload");
  check(errors.length === 0, "no errors in the page" + (errors.length ? ": " + errors.join("; ") : ""));
  if (!exited || status !== 0) console.log(log);
} finally {
  await browser.close();
  server.kill();
}

const sizes = Object.fromEntries(["scribball.wasm", "scribball.js", "scribball.data"].map(
  (f) => [f, fs.statSync(path.join(root, "build/web", f)).size]));
console.log("figures: " + JSON.stringify({ ...figures, bytes: sizes }));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
