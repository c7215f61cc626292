// Plays the web build of scribball in headless Chromium, as a phone user would, and
// checks each step: the page loads under one progress bar on a slow network (how many
// bytes, how long to the splash), a second visit downloads nothing, the splash shows, the
// first tap asks for full screen, a tap on Play reaches the mode screen and back returns
// without the history growing, back at the title leaves the page, a level loads from the
// level select, a stroke drawn with touch events falls, fifty strokes hold the frame rate
// at device scale 1 and 2.6, the file store writes what the desktop build writes, a
// recorded solution replayed in the page finishes its level, the progress survives a
// reload, a level file chosen on "My levels" is imported and proven in the page, a level
// is made, moved, test-played and saved in the editor by touch, both are kept over a reload
// and one is exported as a download, a phone held sideways is asked to turn, the manifest makes the page
// installable, and the game plays with the server stopped.
// Screenshots of every step go to the folder given as the first argument.
//
// Usage: node run.mjs SHOTS_FOLDER   (the page must be built: scripts/web --build-only)
import { spawn, execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";
import { PNG } from "pngjs";
import { myLevelsOnThePage } from "./my_levels.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../..");
const shots = path.resolve(process.argv[2] || path.join(root, "build/web-shots"));
fs.mkdirSync(shots, { recursive: true });

// The phone: a 412x915 portrait screen with touch.
const VIEW = { width: 412, height: 915 };
const PHONE = { viewport: VIEW, hasTouch: true, isMobile: true };
// The game's picture is 9:16, centred in the page; the UI is laid out on 1080x1920.
const pictureH = Math.min(VIEW.height, Math.floor((VIEW.width * 16) / 9));
const pictureW = Math.min(VIEW.width, Math.floor((pictureH * 9) / 16));
const left = (VIEW.width - pictureW) / 2, top = (VIEW.height - pictureH) / 2;
const unit = pictureW / 1080;
// A point given from the picture's centre in reference units, y up.
const fromCentre = (x, y) => ({ x: left + pictureW / 2 + x * unit, y: top + pictureH / 2 - y * unit });
// The slow network of the load figures: 9 Mbit/s down, 60 ms round trip.
const SLOW = { offline: false, latency: 60, downloadThroughput: 9e6 / 8, uploadThroughput: 9e6 / 8 };
const LOAD_RUNS = 5;
const FIRST_VISIT_LIMIT = 2.5e6, FIRST_FRAME_LIMIT_MS = 3000, FPS_GOAL = 58;

let passed = 0, failed = 0;
function check(ok, what) {
  if (ok) { passed++; console.log("ok: " + what); }
  else { failed++; console.log("FAILED: " + what); }
}
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try { return execFileSync("which", [name], { encoding: "utf8" }).trim(); } catch {}
  }
  throw new Error("no Chromium on PATH (set CHROMIUM to its path)");
}

// The server, with a line per request: the test counts the bytes it sends.
const sent = { requests: [], bytes: 0 };
function serve(port = 0) {
  return new Promise((resolve, reject) => {
    const server = spawn("python3", [path.join(root, "tools/web_serve.py"), path.join(root, "build/web"),
      "--port", String(port), "--log"], { stdio: ["ignore", "pipe", "inherit"] });
    let pending = "";
    server.stdout.on("data", (d) => {
      pending += String(d);
      let end;
      while ((end = pending.indexOf("\n")) >= 0) {
        const text = pending.slice(0, end);
        pending = pending.slice(end + 1);
        const m = /^served (\S+) (\d+) (\d+) (\d+)$/.exec(text);
        if (m) {
          sent.requests.push({ path: m[1], status: +m[2], body: +m[3] });
          sent.bytes += +m[3] + +m[4];
          continue;
        }
        const u = /http:\/\/[0-9.:]+\//.exec(text);
        if (u) resolve({ server, url: u[0], port: +new URL(u[0]).port });
      }
    });
    server.on("exit", (code) => reject(new Error("the server stopped: " + code)));
  });
}
function countFromHere() {
  sent.requests = [];
  sent.bytes = 0;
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

const play = fromCentre(0, -200), classic = fromCentre(0, 200);

// From the splash through Play and Classic to the level select, and its arrow on to the
// page after the shipped levels, "My levels".
async function openMyLevels(p) {
  await sceneIs(p, "SplashScene", 60000);
  await p.waitForTimeout(300);
  await p.touchscreen.tap(play.x, play.y);
  await sceneIs(p, "ModeScene");
  await p.waitForTimeout(300);
  await p.touchscreen.tap(classic.x, classic.y);
  await sceneIs(p, "MenuScene");
  await p.waitForTimeout(400);
  const next = fromCentre(300, -840);
  for (let i = 0; i < 2; i++) { await p.touchscreen.tap(next.x, next.y); await p.waitForTimeout(300); }
}

// The shown frames of a page over `ms`, from one requestAnimationFrame to the next (each
// also a game frame: the game waits for the browser's next animation frame), and the game
// frames drawn in the same time. A window in which the render scale changed is measured
// again (up to three times): the figure is for a settled scale.
async function shownFramesOnce(p, ms) {
  let f;
  for (let attempt = 0; attempt < 3; attempt++) {
    f = await p.evaluate((ms) => new Promise((resolve) => {
      const intervals = [], frames0 = Module.frames, scale0 = Module.renderScale();
      let last = 0;
      const t0 = performance.now();
      function tick(time) {
        if (last) intervals.push(time - last);
        last = time;
        if (performance.now() - t0 < ms) requestAnimationFrame(tick);
        else resolve({ intervals, gameFrames: Module.frames - frames0, work: Module.workTimes.slice(-intervals.length),
          settled: Module.renderScale() === scale0, scale: Module.renderScale(), canvas: canvas.width + "x" + canvas.height });
      }
      requestAnimationFrame(tick);
    }), ms);
    if (f.settled) break;
  }
  const sorted = [...f.intervals].sort((a, b) => a - b);
  const total = f.intervals.reduce((sum, t) => sum + t, 0);
  return {
    shownFramesPerSecond: +((f.intervals.length * 1000) / total).toFixed(1),
    gameFramesPerSecond: +((f.gameFrames * 1000) / total).toFixed(1),
    shownIntervalMs: { median: +median(sorted).toFixed(1), p95: +sorted[Math.floor(sorted.length * 0.95)].toFixed(1) },
    workMs: { median: +median(f.work).toFixed(1) },
    renderScale: +f.scale.toFixed(2), canvas: f.canvas, settled: f.settled,
  };
}

// Three windows of two seconds; the figure is their median, or on a loaded machine (more
// runnable threads than cores) their best: other work there takes whole seconds from the
// game, and a game too slow misses the goal in all three.
async function shownFrames(p) {
  const windows = [];
  for (let i = 0; i < 3; i++) windows.push(await shownFramesOnce(p, 2000));
  windows.sort((a, b) => a.shownFramesPerSecond - b.shownFramesPerSecond);
  const loaded = os.loadavg()[0] > os.cpus().length;
  return { ...windows[loaded ? 2 : 1], of: loaded ? "best" : "median",
    windows: windows.map((w) => w.shownFramesPerSecond) };
}

// Fifty strokes in the Playground at a device scale: the shown frames a second after, and
// the same figure for the empty Playground at the render scale the strokes settled at (what
// the machine shows of this game's cheapest frames at that size, at that moment).
async function fiftyStrokes(browser, url, deviceScaleFactor) {
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor });
  const p = await context.newPage();
  await p.goto(url + "?scene=Playground");
  await sceneIs(p, "Playground", 60000);
  const cdp = await context.newCDPSession(p);
  for (let i = 0; i < 50; i++) {
    const y = 600 - (i % 10) * 40, x = -380 + Math.floor(i / 10) * 160;
    await touchStroke(cdp, line(fromCentre(x, y), fromCentre(x + 110, y - 20), 4), 17);
  }
  await p.waitForTimeout(4000);  // the heap settles and the render scale finds its level
  const strokes = await shownFrames(p);
  await shot(p, `7-fifty-strokes-scale-${deviceScaleFactor}`);
  await p.goto(url + "?scene=Playground&scale=" + strokes.renderScale);
  await sceneIs(p, "Playground", 60000);
  await p.waitForTimeout(2000);
  const empty = await shownFrames(p);
  await context.close();
  return { ...strokes, emptyPlayground: empty };
}

const chromiumArgs = ["--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--autoplay-policy=user-gesture-required"];
// Each launch runs in a new, empty profile of its own; the sandbox stays on unless root.
const launchOptions = {
  executablePath: findChromium(), headless: true, args: chromiumArgs,
  chromiumSandbox: !(process.getuid && process.getuid() === 0),
};
const browser = await chromium.launch(launchOptions);
let { server, url, port } = await serve();
const figures = {};
try {
  // 1. First visits on the slow network, each in an empty browser: bytes and time to the
  // splash's first frame. The last one keeps its browser for the second visit.
  const loads = [];
  let kept = null;
  for (let run = 0; run < LOAD_RUNS; run++) {
    const context = await browser.newContext(PHONE);
    const page = await context.newPage();
    const cdp = await context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW);
    countFromHere();
    await page.goto(url, { waitUntil: "commit" });
    if (run === 0) {
      // The bar, part way.
      await page.waitForFunction(() => {
        const v = +document.getElementById("loading").getAttribute("aria-valuenow");
        return v >= 30 && v <= 80;
      }, null, { timeout: 30000 }).catch(() => {});
      const bar = await page.evaluate(() => {
        const box = document.getElementById("bar").getBoundingClientRect();
        return { centre: box.left + box.width / 2, middle: box.top + box.height / 2,
          percent: +document.getElementById("loading").getAttribute("aria-valuenow") };
      });
      await shot(page, "0-loading-bar");
      check(Math.abs(bar.centre - VIEW.width / 2) < 2 && Math.abs(bar.middle - VIEW.height / 2) < 120 &&
        bar.percent > 0 && bar.percent < 100, `the loading bar is centred and part way (${bar.percent}%)`);
    }
    const ok = await sceneIs(page, "SplashScene", 60000);
    await page.waitForFunction(() => Module.firstFrameMs > 0);
    // When the network delivered the last byte the first frame waited for (the browser's
    // own record, not when the busy page got round to reading it).
    const { firstFrameMs, lastByteMs } = await page.evaluate(() => ({ firstFrameMs: Module.firstFrameMs,
      lastByteMs: Math.max(...performance.getEntriesByType("resource").filter((e) => e.startTime < Module.firstFrameMs)
        .map((e) => e.responseEnd)) }));
    // The service worker keeps the files once the game runs; what it fetches counts too.
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForTimeout(500);
    loads.push({ ok, firstFrameMs, lastByteMs, bytes: sent.bytes, requests: sent.requests.length });
    if (run === 0) {
      figures.firstVisitRequests = sent.requests.map((r) => `${r.path} ${r.status} ${r.body}`);
      await shot(page, "1-splash-after-slow-load");
    }
    if (run < LOAD_RUNS - 1) await context.close();
    else kept = { context, page, cdp };
  }
  // The first frame is the download (the network's, with the bytes held above) and the
  // start after its last byte, which is the machine's: on a loaded machine (more runnable
  // threads than cores) the start is held to the start the same page takes from the
  // browser's cache in the same minutes (the second visit, below), not to the whole limit.
  figures.firstVisit = {
    firstSplashFrameMs: loads.map((l) => Math.round(l.firstFrameMs)),
    lastByteMs: loads.map((l) => Math.round(l.lastByteMs)),
    medianFirstSplashFrameMs: Math.round(median(loads.map((l) => l.firstFrameMs))),
    medianStartAfterLastByteMs: Math.round(median(loads.map((l) => l.firstFrameMs - l.lastByteMs))),
    bytesOverTheWire: median(loads.map((l) => l.bytes)),
    loadAverage: os.loadavg()[0], cores: os.cpus().length,
  };
  check(loads.every((l) => l.ok), "every slow first visit reaches the splash");
  check(figures.firstVisit.bytesOverTheWire <= FIRST_VISIT_LIMIT,
    `a first visit sends ${figures.firstVisit.bytesOverTheWire} bytes (at most ${FIRST_VISIT_LIMIT})`);

  // 2. The second visit, in the same browser: nothing downloaded.
  {
    const page = await kept.context.newPage();
    const cdp = await kept.context.newCDPSession(page);
    await cdp.send("Network.enable");
    await cdp.send("Network.emulateNetworkConditions", SLOW);
    countFromHere();
    await page.goto(url);
    const ok = await sceneIs(page, "SplashScene", 60000);
    await page.waitForFunction(() => Module.firstFrameMs > 0);
    const firstFrameMs = await page.evaluate(() => Module.firstFrameMs);
    await page.waitForTimeout(1000);
    const content = sent.requests.reduce((n, r) => n + r.body, 0);
    figures.secondVisit = { firstSplashFrameMs: Math.round(firstFrameMs), contentBytes: content,
      bytesOverTheWire: sent.bytes, requests: sent.requests.map((r) => `${r.path} ${r.status} ${r.body}`) };
    check(ok && content === 0, `a second visit downloads ${content} bytes of content ` +
      `(${sent.requests.length} requests, ${sent.bytes} bytes with headers)`);
    await page.close();
  }
  {
    const first = figures.firstVisit, loaded = first.loadAverage > first.cores;
    const what = `the splash's first frame comes after ${first.medianFirstSplashFrameMs} ms at 9 Mbit/s and 60 ms ` +
      `(median of ${LOAD_RUNS}; at most ${FIRST_FRAME_LIMIT_MS}), ${first.medianStartAfterLastByteMs} ms of it after the last byte`;
    if (first.medianFirstSplashFrameMs <= FIRST_FRAME_LIMIT_MS || !loaded) check(first.medianFirstSplashFrameMs <= FIRST_FRAME_LIMIT_MS, what);
    else check(first.medianStartAfterLastByteMs <= 1.5 * figures.secondVisit.firstSplashFrameMs + 250,
      what + `; the machine is loaded (load ${first.loadAverage.toFixed(0)} on ${first.cores} cores), so the start is held ` +
      `to 1.5 times and 250 ms more than the start from the browser's cache now (${figures.secondVisit.firstSplashFrameMs} ms)`);
  }

  // 3. The phone at play (scale 1, full speed).
  const context = await browser.newContext({ ...PHONE, deviceScaleFactor: 1 });
  const page = await context.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  const cdp = await context.newCDPSession(page);
  await page.goto("about:blank");
  await page.goto(url);
  check(await sceneIs(page, "SplashScene", 60000), "the page opens on the splash");
  await page.waitForFunction(() => Module.frames > 2);
  await page.waitForTimeout(500);
  const paper = await shot(page, "1-splash");
  {
    // The bars above and below the picture are paper, not an empty colour.
    const at = (x, y) => Array.from(paper.data.slice((y * paper.width + x) * 4, (y * paper.width + x) * 4 + 3));
    const bar = at(5, Math.max(1, Math.floor(top / 2)));
    check(Math.abs(bar[0] - 0xf5) < 12 && Math.abs(bar[1] - 0xf1) < 12 && Math.abs(bar[2] - 0xe8) < 12,
      `the bar above the picture is paper (${bar})`);
  }

  // A tap on Play reaches the mode screen, and asks for full screen.
  const historyAtTitle = await page.evaluate(() => history.length);
  await page.touchscreen.tap(play.x, play.y);
  check(await sceneIs(page, "ModeScene"), "a tap on Play reaches the mode screen");
  check(await page.waitForFunction(() => document.fullscreenElement !== null, null, { timeout: 3000 })
    .then(() => true, () => false), "the first tap asks for full screen");
  await page.waitForTimeout(400);
  await shot(page, "2-mode");

  // Back and forth between the title and the mode screen: back reaches the game, and the
  // history holds one entry of the game's own at most.
  const lengths = [];
  for (let i = 0; i < 3; i++) {
    await page.goBack({ waitUntil: "commit" }).catch(() => {});
    check(await sceneIs(page, "SplashScene"), `back ${i + 1} returns to the title`);
    await page.waitForTimeout(200);
    await page.touchscreen.tap(play.x, play.y);
    await sceneIs(page, "ModeScene");
    await page.waitForTimeout(200);
    lengths.push(await page.evaluate(() => history.length));
  }
  check(lengths.every((n) => n <= historyAtTitle + 1),
    `the history does not grow with the presses (${historyAtTitle} at the title, then ${lengths.join(", ")})`);

  // Back at the title leaves the page.
  await page.goBack({ waitUntil: "commit" }).catch(() => {});
  check(await sceneIs(page, "SplashScene"), "back from the mode screen returns to the title");
  await page.waitForTimeout(300);
  await page.goBack({ waitUntil: "commit" }).catch(() => {});
  await page.waitForTimeout(500);
  check(page.url() === "about:blank", `back at the title leaves the page (now at ${page.url()})`);
  await page.goto(url);
  await sceneIs(page, "SplashScene", 60000);
  await page.waitForTimeout(300);
  await page.touchscreen.tap(play.x, play.y);
  await sceneIs(page, "ModeScene");
  await page.waitForTimeout(300);

  // Classic, then level 1 from the level select.
  await page.touchscreen.tap(classic.x, classic.y);
  check(await sceneIs(page, "MenuScene"), "the Classic card opens the level select");
  await page.waitForTimeout(400);
  await shot(page, "3-levels");
  const tile1 = fromCentre(-345, 960 - 400 - 120);
  await page.touchscreen.tap(tile1.x, tile1.y);
  check(await sceneIs(page, "Level1"), "the first tile opens Level1");
  await page.waitForTimeout(600);
  await shot(page, "4-level1");

  // A stroke drawn with a finger falls.
  const a = fromCentre(60, 150), b = fromCentre(300, 150);
  await touchStroke(cdp, line(a, b, 12));
  await page.waitForTimeout(100);
  const box = { x0: a.x - 30, x1: b.x + 30, y0: a.y - 40, y1: VIEW.height - top - 10 };
  const before = inkRow(await shot(page, "5-stroke-drawn"), box);
  await page.waitForTimeout(1500);
  const after = inkRow(await shot(page, "6-stroke-fallen"), box);
  check(before !== null && after !== null && after > before + 20,
    `the stroke falls (ink at ${before && before.toFixed(0)} px, then ${after && after.toFixed(0)} px)`);

  // In a level, back pauses and back again plays on; the history stays as it was.
  const inLevel = await page.evaluate(() => history.length);
  await page.goBack({ waitUntil: "commit" }).catch(() => {});
  await page.waitForTimeout(400);
  await shot(page, "6b-back-in-level");
  const paused = await page.evaluate(() => Module.scene);
  await page.goBack({ waitUntil: "commit" }).catch(() => {});
  await page.waitForTimeout(400);
  check(paused === "Level1" && (await page.evaluate(() => Module.scene)) === "Level1" &&
    (await page.evaluate(() => history.length)) === inLevel,
    "back in a level pauses it and back again plays on, with the history as it was");

  // 4. Fifty strokes on screen at device scale 1 and 2.6. The render scale lowers itself
  // until the frames hold, down to 1; where even the empty Playground at the scale reached
  // does not hold the goal, the figure measures the machine (a loaded one), and the strokes
  // must then cost at most a tenth of the frames the machine shows without them. The games
  // still open in this browser are frozen meanwhile: they would share its GPU process
  // with the one measured.
  figures.fiftyStrokes = {};
  const others = [cdp, kept.cdp];
  for (const scaleFactor of [1, 2.6]) {
    for (const c of others) await c.send("Page.setWebLifecycleState", { state: "frozen" });
    const f = await fiftyStrokes(browser, url, scaleFactor);
    for (const c of others) await c.send("Page.setWebLifecycleState", { state: "active" });
    figures.fiftyStrokes["scale " + scaleFactor] = f;
    const machine = f.emptyPlayground.shownFramesPerSecond;
    const bound = machine < FPS_GOAL && f.renderScale <= 1.01;
    const what = `fifty strokes at device scale ${scaleFactor}: ${f.shownFramesPerSecond} shown frames a second ` +
      `(${f.of} of ${f.windows.join(", ")}; ${f.gameFramesPerSecond} game frames; render scale ${f.renderScale}, canvas ${f.canvas}; ` +
      `the empty Playground ${machine} at that scale)`;
    if (bound) check(f.shownFramesPerSecond >= 0.9 * machine, what + `: the machine holds under ${FPS_GOAL}, so at least 0.9 of it`);
    else check(f.shownFramesPerSecond >= FPS_GOAL, what + `; goal ${FPS_GOAL}`);
    check(f.gameFramesPerSecond >= f.shownFramesPerSecond - 1, `at device scale ${scaleFactor} every shown frame is a game frame`);
  }

  // 5. The file store in the page: its cipher (Nettle there) writes the very bytes the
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

  // 5b. A game that hears the page is being left (SDL's answer to the browser's
  // beforeunload) ends, and the page must not step its history back then: that stopped the
  // browser on its way to the next page whenever the game ended first (a loaded machine).
  {
    const before = page.url();
    await page.evaluate(() => window.dispatchEvent(new Event("beforeunload")));
    const gameEnded = await page.waitForFunction(() => Module.exitStatus !== null, null, { timeout: 10000 })
      .then(() => true, () => false);
    await page.waitForTimeout(800);
    check(gameEnded && page.url() === before, `a game ended by leaving the page leaves the history alone (at ${page.url()})`);
  }

  // 6. A recorded solution replayed in the page finishes its level.
  await page.goto(url + "?replay=Level1");
  // The game closes its picture when the replay ends: the last view before that is kept.
  let exited = false, lastView = null;
  for (const end = Date.now() + 120000; Date.now() < end;) {
    if (await page.evaluate(() => window.Module && Module.exitStatus !== null)) { exited = true; break; }
    lastView = await page.screenshot();
    await page.waitForTimeout(150);
  }
  if (lastView) fs.writeFileSync(path.join(shots, "8-replay-last-view.png"), lastView);
  const status = await page.evaluate(() => (window.Module ? Module.exitStatus : null));
  const log = await page.evaluate(() => (window.Module ? Module.log.join("\n") : "no game at " + location.href));
  check(exited && status === 0, "the Level1 solution replayed in the page finishes the level (exit " + status + ")");
  if (!exited || status !== 0) console.log(log);
  await page.evaluate(() => new Promise((r) => { Module.onFlushed = r; Module.scribballFlush(); }));
  await shot(page, "8-replay-verdict");

  // 7. The progress survives a reload.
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
  await context.close();

  // 7b. "My levels" and the editor at phone size, by touch (my_levels.mjs).
  await myLevelsOnThePage({ browser, url, root, shots, PHONE, check, shot, sceneIs, openMyLevels, touchStroke, line });

  // 8. A phone held sideways is asked to turn.
  {
    const side = await browser.newContext({ ...PHONE, viewport: { width: VIEW.height, height: VIEW.width } });
    const p = await side.newPage();
    await p.goto(url);
    await sceneIs(p, "SplashScene", 60000);
    await p.waitForTimeout(300);
    const turn = await p.evaluate(() => {
      const el = document.getElementById("turn");
      const box = el.querySelector("svg").getBoundingClientRect();
      return { shown: getComputedStyle(el).display !== "none", x: box.left + box.width / 2, text: el.innerText };
    });
    await shot(p, "10-landscape");
    check(turn.shown && Math.abs(turn.x - VIEW.height / 2) < 2 && /Turn your phone/.test(turn.text),
      "a phone held sideways shows the centred \"Turn your phone\" screen");
    await side.close();
  }

  // 9. What a phone installs to its home screen: the manifest and its icons. Chromium
  // offers no install in a private window, so this one has a profile of its own on disk.
  {
    const profile = fs.mkdtempSync(path.join(os.tmpdir(), "scribball-profile-"));
    const own = await chromium.launchPersistentContext(profile, { ...launchOptions, ...PHONE });
    const p = own.pages()[0] || (await own.newPage());
    const cdp2 = await own.newCDPSession(p);
    await p.goto(url);
    await sceneIs(p, "SplashScene", 60000);
    await p.evaluate(() => navigator.serviceWorker.ready);
    const manifest = await cdp2.send("Page.getAppManifest");
    const errorsOfInstall = await cdp2.send("Page.getInstallabilityErrors").catch((e) => ({ error: e.message }));
    const data = JSON.parse(manifest.data || "{}");
    const icons = data.icons || [];
    const base = new URL(manifest.url);
    const iconFacts = await p.evaluate(async (list) => Promise.all(list.map(async (icon) => {
      const img = new Image();
      img.src = icon.url;
      await img.decode().catch(() => {});
      return { src: icon.src, sizes: icon.sizes, purpose: icon.purpose || "any", w: img.naturalWidth, h: img.naturalHeight };
    })), icons.map((i) => ({ ...i, url: new URL(i.src, base).href })));
    figures.install = { manifestErrors: manifest.errors, installabilityErrors: errorsOfInstall.installabilityErrors || errorsOfInstall,
      name: data.name, display: data.display, orientation: data.orientation, icons: iconFacts };
    check(manifest.errors.length === 0 && data.display === "fullscreen" && data.orientation === "portrait",
      "the manifest reads without errors (full screen, portrait)");
    const sized = (n) => iconFacts.some((i) => i.sizes === `${n}x${n}` && i.w === n && i.h === n);
    check(sized(192) && sized(512) && iconFacts.some((i) => i.purpose.includes("maskable")),
      "the manifest's icons load at 192 and 512 pixels, one of them maskable");
    const installErrors = errorsOfInstall.installabilityErrors;
    check(Array.isArray(installErrors) && installErrors.length === 0,
      "Chromium finds the page installable" + (Array.isArray(installErrors) && installErrors.length ?
        ": " + installErrors.map((e) => e.errorId).join(", ") : ""));
    // A sheet of what the install prompt shows, for whoever looks.
    await p.setViewportSize({ width: 412, height: 915 });
    await p.evaluate(({ data, icons, base }) => {
      document.body.innerHTML = "";
      document.body.style.cssText = "display:block;background:#F5F1E8;font:16px 'DejaVu Sans',sans-serif;color:#22252B;padding:16px;overflow:auto";
      const title = document.createElement("h2");
      title.textContent = "Install: " + data.name + " (" + data.display + ", " + data.orientation + ")";
      document.body.appendChild(title);
      for (const icon of icons) {
        const row = document.createElement("div");
        // On a dark tile, as a home screen shows them.
        row.style.cssText = "display:flex;align-items:center;gap:12px;margin:8px 0;padding:8px;" +
          "border-radius:12px;background:#33363F;color:#FFFFFF";
        const img = new Image();
        img.src = new URL(icon.src, base).href;
        img.style.cssText = "width:88px;height:88px;" + (icon.purpose.includes("maskable") ? "border-radius:50%" : "");
        const text = document.createElement("div");
        text.textContent = icon.sizes + " " + icon.purpose + " (" + icon.w + "x" + icon.h + ")";
        row.append(img, text);
        document.body.appendChild(row);
      }
      const pre = document.createElement("pre");
      pre.style.cssText = "font-size:11px;white-space:pre-wrap";
      pre.textContent = JSON.stringify(data, null, 1);
      document.body.appendChild(pre);
    }, { data, icons: iconFacts, base: base.href });
    await p.waitForTimeout(300);
    await shot(p, "11-install-data");
    await own.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }

  // 10. The server stops; the game still plays.
  server.kill();
  await new Promise((r) => server.once("exit", r));
  {
    const p = await kept.context.newPage();
    const offlineErrors = [];
    p.on("pageerror", (e) => offlineErrors.push(e.message));
    const opened = await p.goto(url).then(() => true, (e) => { console.log(e.message); return false; });
    const splash = opened && (await sceneIs(p, "SplashScene", 60000));
    await p.waitForTimeout(400);
    await p.touchscreen.tap(play.x, play.y);
    const mode = splash && (await sceneIs(p, "ModeScene"));
    await p.waitForTimeout(300);
    await p.touchscreen.tap(classic.x, classic.y);
    await sceneIs(p, "MenuScene");
    await p.waitForTimeout(300);
    const tile = fromCentre(-345, 960 - 400 - 120);
    await p.touchscreen.tap(tile.x, tile.y);
    const level = mode && (await sceneIs(p, "Level1"));
    await p.waitForTimeout(500);
    await shot(p, "12-offline-level1");
    check(splash && mode && level && offlineErrors.length === 0,
      "with the server stopped the page opens and plays (splash, mode, Level1)" +
      (offlineErrors.length ? ": " + offlineErrors.join("; ") : ""));
  }
} finally {
  await browser.close();
  server.kill();
}

const sizes = Object.fromEntries(fs.readdirSync(path.join(root, "build/web"))
  .map((f) => [f, fs.statSync(path.join(root, "build/web", f)).size]));
console.log("figures: " + JSON.stringify({ ...figures, files: sizes }, null, 1));
console.log(`${passed} passed, ${failed} failed`);
process.exit(failed ? 1 : 0);
