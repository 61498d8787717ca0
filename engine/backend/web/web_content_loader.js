// Runs at the top of tavolin.js (--pre-js): fetches the game's content packages
// (scripts/web-content.mjs) into the in-memory file system. The start package, which the first
// screens draw, is fetched beside the program and holds main() back until it is in; the game
// package follows at once and arrives while the loading screen shows (web_content.js tells the
// program when). Images packed as WebP are decoded by the browser on arrival, and their files
// keep the names the game asks for. A file that cannot be fetched or is cut short stops the
// page with a one-line message naming it, and the log says the same.
(function () {
  var MANIFEST = "tavolin-content.json";
  var START_PACKAGE = "tavolin-start.data";
  var content = {
    arrived: false,
    failure: null,
    // Path -> the decoded <img> of a WebP file.
    images: {},
  };
  Module["tavolinContent"] = content;

  // Before main() the page is told here; afterwards the program finds the failure on its next
  // frame (web_content.cpp), logs it and tells the page.
  var fail = function (message) {
    if (content.failure) {
      return;
    }
    content.failure = message;
    console.error("content: " + message);
    if (!Module["calledRun"] && typeof Module["onFailure"] === "function") {
      Module["onFailure"](message);
    }
  };

  var fetchFile = function (name, onProgress) {
    return fetch(name).catch(function (error) {
      throw new Error("cannot download " + name + " (" + (error.message || error) + ")");
    }).then(function (response) {
      if (!response.ok) {
        throw new Error("cannot download " + name + " (HTTP " + response.status + ")");
      }
      if (!onProgress || !response.body) {
        return response.arrayBuffer();
      }
      // Read in pieces so that the page can show how much has come.
      var reader = response.body.getReader();
      var pieces = [];
      var received = 0;
      var next = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            var whole = new Uint8Array(received);
            var at = 0;
            pieces.forEach(function (piece) {
              whole.set(piece, at);
              at += piece.length;
            });
            return whole.buffer;
          }
          pieces.push(step.value);
          received += step.value.length;
          onProgress(received);
          return next();
        });
      };
      return next();
    });
  };

  var decodeWebp = function (path, bytes) {
    var image = new Image();
    image.src = URL.createObjectURL(new Blob([bytes], { type: "image/webp" }));
    return image.decode().then(function () {
      content.images[path] = image;
    }, function () {
      throw new Error(path + " is damaged: the browser cannot decode it");
    });
  };

  // Decodes the package's images, then writes every file at once, so that the program never
  // sees a package half there.
  var unpack = function (pkg, buffer) {
    if (buffer.byteLength !== pkg.size) {
      return Promise.reject(new Error(pkg.name + " is cut short or damaged: " + buffer.byteLength +
                                      " bytes where " + pkg.size + " were packed"));
    }
    var bytes = new Uint8Array(buffer);
    var slice = function (file) { return bytes.subarray(file.offset, file.offset + file.size); };
    var decoding = pkg.files.filter(function (file) { return file.webp; }).map(function (file) {
      return decodeWebp(file.path, slice(file));
    });
    return Promise.all(decoding).then(function () {
      pkg.files.forEach(function (file) {
        var folder = file.path.substring(0, file.path.lastIndexOf("/")) || "/";
        FS.mkdirTree(folder);
        FS.createDataFile(folder, file.path.substring(folder.length + 1), slice(file), true, false, true);
      });
    });
  };

  var showProgress = function (received, total) {
    if (typeof Module["setStatus"] === "function") {
      Module["setStatus"]("Downloading data... (" + received + "/" + total + ")");
    }
  };

  // Both at once: the start package's name is fixed, so it need not wait for the manifest.
  var manifest = fetchFile(MANIFEST).then(function (buffer) {
    try {
      return JSON.parse(new TextDecoder().decode(buffer));
    } catch (error) {
      throw new Error(MANIFEST + " is damaged: " + error.message);
    }
  });
  var startBytes = fetchFile(START_PACKAGE, function (received) {
    manifest.then(function (list) { showProgress(received, list.packages[0].size); }, function () {});
  });

  var first = Promise.all([manifest, startBytes]);
  // Heard at once, so that a failure shows even when the program itself never arrives.
  first.catch(function (error) {
    fail(error.message || String(error));
  });

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    addRunDependency("tavolin-content");
    first.then(function (both) {
      var list = both[0];
      return unpack(list.packages[0], both[1]).then(function () {
        removeRunDependency("tavolin-content");
        var rest = list.packages.slice(1);
        return rest.reduce(function (previous, pkg) {
          return previous.then(function () {
            return fetchFile(pkg.name).then(function (buffer) { return unpack(pkg, buffer); });
          });
        }, Promise.resolve()).then(function () {
          content.arrived = true;
          if (typeof Module["onContentArrived"] === "function") {
            Module["onContentArrived"]();
          }
        });
      });
    }).catch(function (error) {
      fail(error.message || String(error));
    });
  });
})();
