// The page's hooks into the game's runtime, linked into scribball.js (--js-library).
mergeInto(LibraryManager.library, {
  // SDL sizes the canvas's pixels by this ratio. The page answers with its own render
  // scale (page.js: the device's ratio, capped, and following the shown frames) in
  // place of the device's, so that a dense phone screen does not cost more than it shows.
  emscripten_get_device_pixel_ratio__sig: "d",
  emscripten_get_device_pixel_ratio: function () {
    if (typeof Module.renderScale === "function") return Module.renderScale();
    return (typeof devicePixelRatio === "number" && devicePixelRatio) || 1.0;
  },

  // A file's fsync would copy the whole data folder to the browser's storage while the
  // game waits (Asyncify), from deep inside SQLite. The page copies the folder itself after
  // every settings commit, when it is hidden and when the game ends (page.js), so fsync
  // returns at once, and only the frame loop's wait below needs Asyncify.
  fd_sync__sig: "ii",
  fd_sync: function (fd) {
    return 0;
  },

  // The frame loop's wait: the game sleeps until the browser's next animation frame, so
  // each game frame is drawn in one shown frame. The page hears the time of each.
  // The wake runs as the runtime's own callbacks do, so that a game that ends after it
  // exits (and the page hears onExit).
  scribball_wait_frame__sig: "v",
  scribball_wait_frame__deps: ["$callUserCallback"],
  scribball_wait_frame: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      requestAnimationFrame(function (time) {
        if (Module.onShownFrame) Module.onShownFrame(time);
        callUserCallback(wakeUp);
      });
    });
  },
});
