// The browser half of web_app.cpp: window.tavolin, the page's read-only hook for tests and bug
// reports (it reads the game's state and converts places; it changes nothing), and the page's
// signals (Module.onFirstFrame, Module.onFailure, Module.onEnded) that let it take its progress
// indicator down, show why the game cannot run, or take the picture of an ended game away.
mergeInto(LibraryManager.library, {
  $tavolinPage__deps: ["malloc"],
  $tavolinPage: {
    firstFrameMs: null,
    buffer: 0,
    // Room for two floats that C++ fills in, made once.
    scratch: function () {
      if (!this.buffer) {
        this.buffer = _malloc(8);
      }
      return this.buffer;
    },
  },

  tavolinPageInstall__deps: ["$tavolinPage", "$tavolinStorage", "$tavolinWithUtf8"],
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
      // A world point (design units, y up) in the page's client coordinates (CSS pixels).
      toPage: function (x, y) {
        var frame = tavolinPage.scratch();
        _tavolinWebWorldToFrame(x, y, frame);
        var canvas = Module["canvas"];
        var box = canvas.getBoundingClientRect();
        return {
          x: box.left + HEAPF32[frame >> 2] * box.width / canvas.width,
          y: box.top + HEAPF32[(frame >> 2) + 1] * box.height / canvas.height,
        };
      },
      // The world centre of the front-most visible node of that name, or null.
      find: function (name) {
        var world = tavolinPage.scratch();
        var found = tavolinWithUtf8(name, function (utf8) {
          return _tavolinWebFindNode(utf8, world);
        });
        return found ? { x: HEAPF32[world >> 2], y: HEAPF32[(world >> 2) + 1] } : null;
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

  // Writes the value, cut to `capacity` bytes of UTF-8, into `out`.
  tavolinPageQueryValue: function (name, out, capacity) {
    stringToUTF8(new URLSearchParams(window.location.search).get(UTF8ToString(name)) || "", out, capacity);
  },

  // Whether the address is an http(s) one on the page's own scheme, host and port.
  tavolinPageOwnsAddress: function (address) {
    try {
      var url = new URL(UTF8ToString(address));
      return (url.protocol === "http:" || url.protocol === "https:") && url.origin === window.location.origin ? 1 : 0;
    } catch (error) {
      return 0;
    }
  },

  tavolinPageEnded: function () {
    if (typeof Module["onEnded"] === "function") {
      Module["onEnded"]();
    }
  },

  tavolinPageFailed: function (message) {
    var text = UTF8ToString(message);
    if (typeof Module["onFailure"] === "function") {
      Module["onFailure"](text);
    }
  },
});
