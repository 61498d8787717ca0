// The browser half of web_app.cpp: window.tavolin, the page's read-only hook for tests and bug
// reports, and the page's signals (Module.onFirstFrame, Module.onFailure) that let it take its
// progress indicator down or show why the game cannot run.
mergeInto(LibraryManager.library, {
  $tavolinPage: {
    firstFrameMs: null,
  },

  tavolinPageInstall__deps: ["$tavolinPage", "$tavolinStorage"],
  tavolinPageInstall: function () {
    window.tavolin = {
      // The same members as the headless runner's dump; the log, sounds and requests since
      // the previous call.
      dump: function () {
        return JSON.parse(UTF8ToString(_tavolinWebDump()));
      },
      // Frames run and painted since start-up, and the page time of the first painted frame.
      stats: function () {
        return {
          framesRun: _tavolinWebFramesRun(),
          framesPainted: _tavolinWebFramesPainted(),
          firstFrameMs: tavolinPage.firstFrameMs,
        };
      },
      // Resolves once every file written so far is in the browser's storage.
      flushed: function () {
        return new Promise(function (resolve) { tavolinStorage.whenCopied(resolve); });
      },
    };
  },

  tavolinPageFirstFrame__deps: ["$tavolinPage"],
  tavolinPageFirstFrame: function (milliseconds) {
    tavolinPage.firstFrameMs = milliseconds;
    if (typeof Module["onFirstFrame"] === "function") {
      Module["onFirstFrame"](milliseconds);
    }
  },

  tavolinPageQueryHas: function (name) {
    return new URLSearchParams(window.location.search).has(UTF8ToString(name)) ? 1 : 0;
  },

  tavolinPageFailed: function (message) {
    var text = UTF8ToString(message);
    if (typeof Module["onFailure"] === "function") {
      Module["onFailure"](text);
    }
  },
});
