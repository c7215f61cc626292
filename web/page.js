// The page around the game: starts it with the arguments the address asks for, keeps its
// data folder in the browser's storage, gives it the back button and sound, and keeps the
// browser from scrolling or zooming while a finger draws.
//
// Address options: ?scene=NAME opens a scene directly, ?mode=classic|countdown picks the
// mode of a level opened so, ?replay=NAME plays the recorded solution NAME (a level's
// name) in the page.
(function () {
  "use strict";
  const canvas = document.getElementById("canvas");
  const status = document.getElementById("status");
  const params = new URLSearchParams(location.search);
  const name = /^[A-Za-z0-9_-]{1,64}$/;

  const args = ["--assets", "/assets", "--data-dir", "/data"];
  const w = Math.max(1, Math.round(window.innerWidth));
  const h = Math.max(1, Math.round(window.innerHeight));
  args.push("--size", w + "x" + h);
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

  // The data folder lives in memory and is copied to the browser's storage after every
  // change the game makes and when the page is hidden; one copy runs at a time.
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

  // The browser's back button is the game's back key; the page keeps one entry of its own
  // in the history so that back stays in the game.
  history.replaceState({ scribball: "page" }, "");
  history.pushState({ scribball: "game" }, "");
  window.addEventListener("popstate", function () {
    if (Module._scribball_back) Module._scribball_back();
    history.pushState({ scribball: "game" }, "");
  });

  // Browsers keep sound off until the player touches the page.
  function wake() {
    const sdl = Module.SDL2;
    if (sdl && sdl.audioContext && sdl.audioContext.state !== "running") sdl.audioContext.resume();
  }
  for (const type of ["pointerdown", "touchstart", "keydown"])
    window.addEventListener(type, wake, { capture: true, passive: true });

  // No scrolling, zooming or text selection gestures over the game.
  for (const type of ["touchmove", "gesturestart", "dblclick"])
    document.addEventListener(type, function (e) { e.preventDefault(); }, { passive: false });
  canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });

  window.Module = {
    arguments: args,
    canvas: canvas,
    log: log,
    exitStatus: null,
    print: line,
    printErr: line,
    scribballFlush: flush,
    preRun: [function () {
      Module.FS.mkdir("/data");
      Module.FS.mount(Module.IDBFS, {}, "/data");
      Module.addRunDependency("data");
      Module.FS.syncfs(true, function (err) {
        if (err) console.warn("scribball: reading the browser's storage failed: " + err);
        Module.removeRunDependency("data");
      });
    }],
    onRuntimeInitialized: function () { status.hidden = true; },
    onExit: function (code) {
      Module.exitStatus = code;
      flush();
      if (params.has("replay")) {
        // A replay leaves its last picture in view, with its verdict below it.
        status.classList.add("verdict");
        status.textContent = code === 0 ? "Replay: outcome reached" : "Replay: outcome missed";
      } else {
        status.textContent = "Thanks for playing. Tap to play again.";
        status.addEventListener("click", function () { location.reload(); }, { once: true });
      }
      status.hidden = false;
    },
    setStatus: function (text) { if (text) status.textContent = text; },
  };
})();
