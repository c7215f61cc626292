// The page around the game: downloads it under one progress bar, starts it with the
// arguments the address asks for, keeps its data folder in the browser's storage, sizes
// its picture and its render scale, gives it the back button, full screen and sound,
// keeps the browser from scrolling or zooming while a finger draws, and installs the
// service worker that lets it play offline.
//
// Address options: ?scene=NAME opens a scene directly, ?mode=classic|countdown picks the
// mode of a level opened so, ?replay=NAME plays the recorded solution NAME (a level's
// name) in the page.
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");
  const loading = document.getElementById("loading");
  const fill = document.getElementById("fill");
  const loadingLine = document.getElementById("loading-line");
  const params = new URLSearchParams(location.search);
  const name = /^[A-Za-z0-9_-]{1,64}$/;
  // Written by the page's packer: each file's address (named by its content), its size
  // and the bytes it takes over the wire (compressed).
  const files = window.scribballFiles || {};
  const address = (file) => (files[file] ? files[file].url : file);

  // ---- The picture: 9:16, as large as the screen allows, centred on the paper. ----
  function layout() {
    const vw = window.innerWidth, vh = window.innerHeight;
    let w = vw, h = (vw * 16) / 9;
    if (h > vh) { h = vh; w = (vh * 9) / 16; }
    canvas.style.width = Math.max(1, Math.floor(w)) + "px";
    canvas.style.height = Math.max(1, Math.floor(h)) + "px";
  }
  layout();
  // Added before the game's own listener, so the game reads the new size.
  window.addEventListener("resize", layout);

  // ---- The render scale. ----
  // Canvas pixels per CSS pixel. It starts at the device's own ratio, but never more than
  // puts 1080 pixels across the picture (the width its layout is made for: more adds
  // nothing readable). Then it follows the shown frames, judged a second (60 frames) at a
  // time by their mean interval without the three longest, so that a few long frames (a
  // scene loading) move nothing:
  // - late (above 18 ms, under 55 frames a second): down at once to the scale whose
  //   pixels fit the frames' time (pixels cost in proportion), by 10 to 40 per cent, to no
  //   less than 1 (or the device's ratio where that is lower); that scale is too slow for
  //   the next 30 seconds;
  // - on time for 5 seconds running (under 17.5 ms) in which the game drew most frames (a
  //   still picture is not drawn, and costs nothing whatever its size): up by a sixth
  //   towards the start, below any scale found too slow in the last 30 seconds.
  // ?scale=N (0.5 to 4) fixes the scale instead.
  const deviceRatio = window.devicePixelRatio || 1;
  const pictureWidth = () => parseFloat(canvas.style.width) || window.innerWidth;
  const fixedScale = parseFloat(params.get("scale"));
  const fixed = fixedScale >= 0.5 && fixedScale <= 4;
  const startScale = fixed ? fixedScale : Math.min(deviceRatio, Math.max(1, 1080 / pictureWidth()));
  const floorScale = Math.min(deviceRatio, 1);
  let scale = startScale;
  let tooSlow = Infinity, tooSlowUntil = 0, onTimeSeconds = 0;
  const shown = [];  // intervals between shown game frames, in ms
  let lastShown = 0, checkAfter = 60, drawnBefore = 0;

  function setScale(next) {
    if (Math.abs(next - scale) < 0.01) return;
    scale = next;
    window.dispatchEvent(new Event("resize"));  // SDL reads the new scale on a resize
  }
  function followFrames(now, drawn) {
    const second = shown.slice(-60).sort((a, b) => a - b).slice(0, 57);
    const interval = second.reduce((sum, t) => sum + t, 0) / second.length;
    if (now > tooSlowUntil) tooSlow = Infinity;
    if (interval > 18) {
      onTimeSeconds = 0;
      if (scale <= floorScale) return;
      tooSlow = Math.min(tooSlow, scale);
      tooSlowUntil = now + 30000;
      const fit = scale * Math.sqrt(16.7 / interval);
      setScale(Math.max(floorScale, Math.min(scale * 0.9, Math.max(scale * 0.6, fit))));
    } else if (interval >= 17.5 || drawn < 45) {
      onTimeSeconds = 0;
    } else if (++onTimeSeconds >= 5 && scale < startScale) {
      onTimeSeconds = 0;
      const up = Math.min(startScale, scale * 1.16);
      if (up < tooSlow * 0.97) setScale(up);
    }
  }

  function onShownFrame(time) {
    if (lastShown) {
      shown.push(time - lastShown);
      if (shown.length > 600) shown.shift();
    }
    lastShown = time;
    if (Module.frames >= 1 && !loading.hidden) {
      loading.hidden = true;
      Module.firstFrameMs = performance.now();
    }
    keepHistory();
    if (--checkAfter > 0 || shown.length < 60 || document.visibilityState !== "visible") return;
    checkAfter = 60;
    const drawn = (Module.drawnFrames || 0) - drawnBefore;
    drawnBefore = Module.drawnFrames || 0;
    if (!fixed) followFrames(time, drawn);
  }

  // ---- Downloads, under one bar. ----
  const received = {};
  function progress() {
    let done = 0, total = 0;
    for (const [file, info] of Object.entries(files)) {
      if (!info.load) continue;
      total += info.wire;
      done += info.wire * Math.min(1, (received[file] || 0) / info.bytes);
    }
    const percent = total ? Math.floor((100 * done) / total) : 0;
    fill.style.width = percent + "%";
    loading.setAttribute("aria-valuenow", String(percent));
    loadingLine.textContent = percent < 100 ? "Loading… " + percent + "%" : "Starting…";
  }
  function counted(file, response) {
    if (!response.ok) throw new Error(file + ": " + response.status);
    const reader = response.body.getReader();
    received[file] = 0;
    return new ReadableStream({
      async pull(controller) {
        const { done, value } = await reader.read();
        if (done) { controller.close(); return; }
        received[file] += value.length;
        progress();
        controller.enqueue(value);
      },
    });
  }
  const fetchFile = (file) => fetch(address(file)).then((r) => counted(file, r));
  const bytesOf = (file) => fetchFile(file).then((s) => new Response(s).arrayBuffer());
  // The wasm compiles while it arrives.
  const compiled = fetchFile("scribball.wasm").then((s) =>
    WebAssembly.compileStreaming(new Response(s, { headers: { "Content-Type": "application/wasm" } })));
  const packed = bytesOf("scribball.data");
  const glue = bytesOf("scribball.js");
  progress();

  // ---- The game's arguments. ----
  const args = ["--assets", "/assets", "--data-dir", "/data"];
  args.push("--size", parseInt(canvas.style.width, 10) + "x" + parseInt(canvas.style.height, 10));
  if (name.test(params.get("scene") || "")) args.push("--scene", params.get("scene"));
  if (/^(classic|countdown)$/.test(params.get("mode") || "")) args.push("--mode", params.get("mode"));
  if (name.test(params.get("replay") || ""))
    args.push("--replay", "/assets/solutions/" + params.get("replay") + ".json");

  // Every line the game logs, for whoever looks (the page's tests read them).
  const log = [];
  function line(text) {
    log.push(text);
    console.log(text);
  }

  // ---- The data folder. ----
  // It lives in memory and is copied to the browser's storage after every change the game
  // makes and when the page is hidden; one copy runs at a time.
  let syncing = false, again = false;
  function flush() {
    if (!Module.FS) return;
    if (syncing) { again = true; return; }
    syncing = true;
    Module.FS.syncfs(false, function (err) {
      syncing = false;
      if (err) console.warn("scribball: saving to the browser's storage failed: " + err);
      if (again) { again = false; flush(); }
      else if (Module.onFlushed) Module.onFlushed();
    });
  }
  document.addEventListener("visibilitychange", function () {
    if (document.visibilityState === "hidden") flush();
  });
  window.addEventListener("pagehide", flush);

  // ---- The back button. ----
  // At the title, back leaves the page, as it leaves the game on a phone. Past the title
  // the page keeps one entry of its own in the history, so that back reaches the game as
  // its back key; the entry goes when the game returns to the title. The history never
  // holds more than that one entry above the page's own.
  const replaying = params.has("replay");
  let guarded = false, ownBacks = 0;
  function keepHistory() {
    if (replaying || Module.exitStatus !== null) return;
    const atTitle = !Module.scene || Module.scene === "SplashScene";
    if (!atTitle && !guarded) {
      history.pushState({ scribball: "screen" }, "");
      guarded = true;
    } else if (atTitle && guarded) {
      guarded = false;
      ownBacks++;
      history.back();
    }
  }
  window.addEventListener("popstate", function (e) {
    if (ownBacks > 0) { ownBacks--; return; }
    if (e.state && e.state.scribball === "screen") { guarded = true; return; }  // forward
    if (!guarded) return;
    guarded = false;
    if (Module._scribball_back) Module._scribball_back();
  });

  // ---- Touch: full screen on the first tap, sound, no browser gestures. ----
  let askedFullScreen = false;
  function firstTap(e) {
    if (askedFullScreen || e.pointerType !== "touch") return;
    askedFullScreen = true;
    const root = document.documentElement;
    if (document.fullscreenElement || !root.requestFullscreen) return;
    if (window.matchMedia("(display-mode: fullscreen)").matches) return;
    root.requestFullscreen({ navigationUI: "hide" }).then(function () {
      if (screen.orientation && screen.orientation.lock)
        screen.orientation.lock("portrait").catch(function () {});
    }, function () {});
  }
  // A tap's end is what lets a page ask for full screen.
  window.addEventListener("pointerup", firstTap, { capture: true, passive: true });

  // Browsers keep sound off until the player touches the page.
  function wake() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, wake, { capture: true, passive: true });

  for (const type of ["touchmove", "gesturestart", "dblclick"])
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  // ---- Files the player hands over and takes away. ----
  // A chosen file (the game's import button) or one dropped on the page is written into the
  // game's memory under /tmp/chosen/ and reaches the game as a file dropped on its window.
  const chooser = document.createElement("input");
  chooser.type = "file";
  chooser.accept = ".json,application/json";
  chooser.hidden = true;
  document.body.appendChild(chooser);
  async function handOver(list) {
    const FS = Module.FS;
    if (!FS || !Module._scribball_files_chosen) return;
    try { FS.mkdir("/tmp/chosen"); } catch (e) {}
    for (const file of Array.from(list || []).slice(0, 4)) {
      // The name only names the file in the game's memory; the game reads what is in it.
      const name = file.name.replace(/[^A-Za-z0-9 ._-]/g, "_").slice(-80) || "level.json";
      FS.writeFile("/tmp/chosen/" + name, new Uint8Array(await file.arrayBuffer()));
    }
    Module._scribball_files_chosen();
  }
  chooser.addEventListener("change", function () {
    handOver(chooser.files).finally(function () { chooser.value = ""; });
  });
  canvas.addEventListener("dragover", function (e) { e.preventDefault(); });
  canvas.addEventListener("drop", function (e) {
    e.preventDefault();
    handOver(e.dataTransfer && e.dataTransfer.files);
  });
  function chooseFile() { chooser.click(); }
  // A file of the game's memory handed to the browser as a download under its own name.
  function download(path) {
    let bytes;
    try { bytes = Module.FS.readFile(path); } catch (e) { return false; }
    const a = document.createElement("a");
    a.href = URL.createObjectURL(new Blob([bytes], { type: "application/json" }));
    a.download = path.split("/").pop();
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(function () { URL.revokeObjectURL(a.href); }, 10000);
    return true;
  }

  // ---- The end of a run. ----
  // A page being left tells the game it is ending (SDL's answer to the browser's
  // beforeunload), and the game may end before the new page arrives.
  let leaving = false;
  window.addEventListener("beforeunload", function () { leaving = true; });
  window.addEventListener("pageshow", function () { leaving = false; });

  // A replay leaves its last picture in view with its verdict below it. A game that quits
  // (a key at the title) leaves the page; where there is nothing to go back to, a screen
  // with a button starts it again.
  function ended(code) {
    if (replaying) {
      const verdict = document.getElementById("verdict");
      verdict.textContent = code === 0 ? "Replay: outcome reached" : "Replay: outcome missed";
      verdict.hidden = false;
      return;
    }
    // A page on its way elsewhere is not stepped back: that would stop the browser going.
    if (!leaving) history.go(guarded ? -2 : -1);
    setTimeout(function () {
      document.getElementById("ended").hidden = false;
      document.getElementById("again").addEventListener("click", function () { location.reload(); });
    }, 400);
  }

  // ---- Offline. ----
  // The service worker keeps every file of the page once it has shown its first frame (by
  // then they are all in the browser's cache, so keeping them downloads nothing more).
  function installWorker() {
    if (!("serviceWorker" in navigator) || !files["sw.js"]) return;
    navigator.serviceWorker.register(address("sw.js")).catch(function (err) {
      console.warn("scribball: no offline play: " + err);
    });
  }

  window.Module = {
    arguments: args,
    canvas: canvas,
    log: log,
    exitStatus: null,
    print: line,
    printErr: line,
    scribballFlush: flush,
    scribballChooseFile: chooseFile,
    scribballDownload: download,
    frameTimes: shown,
    onShownFrame: onShownFrame,
    renderScale: function () { return scale; },
    locateFile: address,
    getPreloadedPackage: function () { return Module.packedData; },
    instantiateWasm: function (imports, done) {
      compiled.then((module) => WebAssembly.instantiate(module, imports).then((i) => done(i, module)))
        .catch((err) => line("scribball: the game cannot start: " + err));
      return {};
    },
    preRun: [function () {
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.IDBFS, {}, "/data");
      Module.addRunDependency("data");
      Module.FS.syncfs(true, function (err) {
        if (err) console.warn("scribball: reading the browser's storage failed: " + err);
        Module.removeRunDependency("data");
      });
    }],
    onRuntimeInitialized: function () { setTimeout(installWorker, 0); },
    onExit: function (code) {
      Module.exitStatus = code;
      flush();
      ended(code);
    },
  };

  // The glue starts once it and the packed files are here; the wasm may still arrive.
  Promise.all([glue, packed]).then(function ([js, data]) {
    Module.packedData = data;
    const script = document.createElement("script");
    script.src = URL.createObjectURL(new Blob([js], { type: "text/javascript" }));
    document.body.appendChild(script);
  }, function (err) {
    loadingLine.textContent = "scribball could not load (" + err.message + "). Reload to try again.";
  });
})();
