// The browser half of web_canvas.cpp. The canvas is laid out by hand (position: fixed, in CSS
// pixels) so that its shape never follows the page's: only its scale does. The page around it
// (a phone held sideways, a wide window) takes the colours of the picture's own left edge, so
// that the game's background seems to fill the margins.
mergeInto(LibraryManager.library, {
  $tavolinCanvas: {
    aspect: 0,
    // The pixels are held at a recorded view's: a resize only scales the canvas.
    held: false,
    place: function () {
      var canvas = Module["canvas"];
      var pageWidth = document.documentElement.clientWidth;
      // A page may keep a strip at its bottom for controls of its own (Module.pageBottomInset,
      // CSS pixels), which the canvas leaves free.
      var pageHeight = Math.max(1, document.documentElement.clientHeight -
                                       (Module["pageBottomInset"] || 0));
      var width = Math.min(pageWidth, pageHeight / this.aspect);
      var height = width * this.aspect;
      canvas.style.width = width + "px";
      canvas.style.height = height + "px";
      canvas.style.left = (pageWidth - width) / 2 + "px";
      canvas.style.top = (pageHeight - height) / 2 + "px";
      return { width: width, height: height };
    },
    // More than two device pixels per CSS pixel are not worth their cost: the browser's
    // drawing of the canvas takes time in proportion to its pixels, and a phone at three would
    // drop frames that it holds at two, where text and edges stay as crisp to the eye.
    MAX_DENSITY: 2,
    sizePixels: function (box) {
      var density = Math.min(window.devicePixelRatio || 1, this.MAX_DENSITY);
      var canvas = Module["canvas"];
      canvas.width = Math.max(1, Math.round(box.width * density));
      canvas.height = Math.max(1, Math.round(box.height * density));
    },
    // Whether a paint reached the left edge since the margins last took its colours.
    edgeChanged: true,
    // The left edge's top, middle and bottom pixels as a gradient behind the canvas. Read from
    // the kept drawing buffer at most once a second after the edge changed, so that a new
    // scene's background follows: each read waits for the browser to finish drawing, which
    // would make a frame late on a slow phone if it came every second.
    matchMargins: function () {
      if (typeof GLctx === "undefined" || !GLctx || GLctx.isContextLost()) {
        return;
      }
      var canvas = Module["canvas"];
      var pixel = new Uint8Array(4);
      var stops = [canvas.height - 1, canvas.height >> 1, 0].map(function (y) {
        GLctx.readPixels(0, y, 1, 1, GLctx.RGBA, GLctx.UNSIGNED_BYTE, pixel);
        return "rgb(" + pixel[0] + "," + pixel[1] + "," + pixel[2] + ")";
      });
      document.body.style.background = "linear-gradient(" + stops.join(",") + ")";
    },
  },

  tavolinCanvasFit__deps: ["$tavolinCanvas"],
  tavolinCanvasFit: function (designWidth, designHeight, out) {
    var pageWidth = document.documentElement.clientWidth;
    var pageHeight = document.documentElement.clientHeight;
    // Height over width: a page taller than the design is filled whole.
    var pageAspect = pageWidth > 0 && pageHeight > 0 ? pageHeight / pageWidth : 0;
    tavolinCanvas.aspect = Math.max(pageAspect, designHeight / designWidth);
    tavolinCanvas.sizePixels(tavolinCanvas.place());
    var canvas = Module["canvas"];
    // A new size keeps the shape and takes as many pixels as the canvas now covers, so that a
    // phone turned back upright is sharp again.
    window.addEventListener("resize", function () {
      if (tavolinCanvas.held) {
        tavolinCanvas.place();
        return;
      }
      var before = [canvas.width, canvas.height];
      tavolinCanvas.sizePixels(tavolinCanvas.place());
      if (canvas.width !== before[0] || canvas.height !== before[1]) {
        _tavolinWebCanvasResized(canvas.width, canvas.height);
      }
    });
    setInterval(function () {
      if (!document.hidden && tavolinCanvas.edgeChanged) {
        tavolinCanvas.edgeChanged = false;
        tavolinCanvas.matchMargins();
      }
    }, 1000);
    HEAPF32[out >> 2] = canvas.width;
    HEAPF32[(out >> 2) + 1] = canvas.height;
  },

  tavolinCanvasEdgeChanged__deps: ["$tavolinCanvas"],
  tavolinCanvasEdgeChanged: function () {
    tavolinCanvas.edgeChanged = true;
  },

  tavolinCanvasHold__deps: ["$tavolinCanvas"],
  tavolinCanvasHold: function (width, height) {
    tavolinCanvas.held = true;
    tavolinCanvas.aspect = height / width;
    var canvas = Module["canvas"];
    canvas.width = width;
    canvas.height = height;
    tavolinCanvas.place();
  },

  tavolinCanvasClientToFrame: function (clientX, clientY, out) {
    var canvas = Module["canvas"];
    var box = canvas.getBoundingClientRect();
    HEAPF32[out >> 2] = (clientX - box.left) * canvas.width / box.width;
    HEAPF32[(out >> 2) + 1] = (clientY - box.top) * canvas.height / box.height;
  },
});
