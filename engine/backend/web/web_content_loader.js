// Runs at the top of tavolin.js (--pre-js): fetches the game's content packages
// (scripts/web-content.mjs) into the in-memory file system. The start package, which the first
// screens draw, is fetched beside the program and holds main() back until it is in. The game
// package follows at once and streams in while the loading screen shows, in parts in the order
// of the loading steps that read them: as each part is in, the steps up to its own may run
// (web_content.js tells the program). Images packed as WebP are decoded by the browser on
// arrival, and their files keep the names the game asks for. Each part is checked against the
// SHA-256 the manifest gives for the package up to its end (sha256.js) before the program may
// read it. A file that cannot be fetched, is cut short, differs from what was packed or cannot
// be decoded stops the content with a one-line message naming it, on the page and in the log.
(function () {
  var MANIFEST = "tavolin-content.json";
  var START_PACKAGE = "tavolin-start.data";
  // The step of a part that lets every loading step run: the last one has arrived.
  var EVERY_STEP = 1 << 30;
  var content = {
    // The loading steps up to this one have their files.
    readyStep: 0,
    arrived: false,
    // The page time at which everything had arrived, for the figures.
    arrivedMs: null,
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

  // Fetches `name` and hands each piece of its body to onPiece as it arrives.
  var download = function (name, onPiece) {
    return fetch(name).catch(function (error) {
      throw new Error("cannot download " + name + " (" + (error.message || error) + ")");
    }).then(function (response) {
      if (!response.ok) {
        throw new Error("cannot download " + name + " (HTTP " + response.status + ")");
      }
      var reader = response.body.getReader();
      var next = function () {
        return reader.read().then(function (step) {
          if (step.done) {
            return;
          }
          try {
            onPiece(step.value);
          } catch (error) {
            reader.cancel();
            throw error;
          }
          return next();
        });
      };
      return next();
    });
  };

  var ignore = function () {};

  var damaged = function (name) {
    return new Error(name + " is damaged: its bytes differ from those the build packed (SHA-256)");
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

  var writeFiles = function (files, bytes) {
    files.forEach(function (file) {
      var folder = file.path.substring(0, file.path.lastIndexOf("/")) || "/";
      FS.mkdirTree(folder);
      FS.createDataFile(folder, file.path.substring(folder.length + 1),
                        bytes.subarray(file.offset, file.offset + file.size), true, false, true);
    });
  };

  // A package read into its place as it streams in. Each image is decoded as soon as its last
  // byte is here; each part (a loading step's files) is checked once its last byte is here and
  // written, in order, once its images are decoded, so that the program never sees a part half
  // there or damaged. The digest runs along with the download, so checking a part costs only the
  // hashing of the bytes since the last piece. Resolves when all is written.
  var receive = function (pkg) {
    var parts = (pkg.parts || []).slice(0, -1).concat([{ step: EVERY_STEP, end: pkg.size, sha256: pkg.sha256 }]);
    var bytes = new Uint8Array(pkg.size);
    var digest = new TavolinSha256();
    var hashed = 0;
    var hashUpTo = function (end) {
      digest.update(bytes.subarray(hashed, end));
      hashed = end;
    };
    var received = 0;
    var nextFile = 0;
    var nextPart = 0;
    var decoding = [];
    var written = Promise.resolve();
    // How many of the package's files (which come in part order) end within each part.
    var partFiles = parts.map(function (part) {
      return pkg.files.filter(function (file) { return file.offset + file.size <= part.end; }).length;
    });
    var takeWhatIsWhole = function () {
      for (; nextFile < pkg.files.length; ++nextFile) {
        var file = pkg.files[nextFile];
        if (file.offset + file.size > received) {
          break;
        }
        var decoded = file.webp ? decodeWebp(file.path, bytes.subarray(file.offset, file.offset + file.size))
                                : Promise.resolve();
        // Reported through `written` once the download ends, not as an unhandled rejection now.
        decoded.catch(ignore);
        decoding.push(decoded);
      }
      for (; nextPart < parts.length && parts[nextPart].end <= received; ++nextPart) {
        hashUpTo(parts[nextPart].end);
        if (digest.hex() !== parts[nextPart].sha256) {
          throw damaged(pkg.name);
        }
        written = written.then(function (from, to, step) {
          return Promise.all(decoding.slice(from, to)).then(function () {
            writeFiles(pkg.files.slice(from, to), bytes);
            content.readyStep = step;
          });
        }.bind(null, nextPart === 0 ? 0 : partFiles[nextPart - 1], partFiles[nextPart], parts[nextPart].step));
        written.catch(ignore);
      }
      hashUpTo(received);
    };
    var tooLong = false;
    return download(pkg.name, function (piece) {
      if (received + piece.length > pkg.size) {
        tooLong = true;
        return;
      }
      bytes.set(piece, received);
      received += piece.length;
      takeWhatIsWhole();
    }).then(function () {
      if (tooLong || received !== pkg.size) {
        throw new Error(pkg.name + " is cut short or damaged: " + (tooLong ? "more" : received) +
                        " bytes where " + pkg.size + " were packed");
      }
      return written;
    });
  };

  var showProgress = function (received, total) {
    if (typeof Module["setStatus"] === "function") {
      Module["setStatus"]("Downloading data... (" + received + "/" + total + ")");
    }
  };

  var manifest = new Promise(function (resolve, reject) {
    var decoder = new TextDecoder();
    var text = "";
    download(MANIFEST, function (piece) { text += decoder.decode(piece, { stream: true }); }).then(function () {
      try {
        resolve(JSON.parse(text));
      } catch (error) {
        reject(new Error(MANIFEST + " is damaged: " + error.message));
      }
    }, reject);
  });
  // At once, beside the manifest: the start package's name is fixed.
  var startPieces = [];
  var startReceived = 0;
  var startBytes = download(START_PACKAGE, function (piece) {
    startPieces.push(piece);
    startReceived += piece.length;
    manifest.then(function (list) { showProgress(startReceived, list.packages[0].size); }, ignore);
  });
  var first = Promise.all([manifest, startBytes]).then(function (both) {
    var pkg = both[0].packages[0];
    if (startReceived !== pkg.size) {
      throw new Error(pkg.name + " is cut short or damaged: " + startReceived + " bytes where " +
                      pkg.size + " were packed");
    }
    var bytes = new Uint8Array(startReceived);
    var at = 0;
    startPieces.forEach(function (piece) {
      bytes.set(piece, at);
      at += piece.length;
    });
    var digest = new TavolinSha256();
    digest.update(bytes);
    if (digest.hex() !== pkg.sha256) {
      throw damaged(pkg.name);
    }
    return { list: both[0], bytes: bytes };
  });
  // Heard at once, so that a failure shows even when the program itself never arrives.
  first.catch(function (error) {
    fail(error.message || String(error));
  });

  Module["preRun"] = Module["preRun"] || [];
  Module["preRun"].push(function () {
    addRunDependency("tavolin-content");
    first.then(function (start) {
      var files = start.list.packages[0].files;
      var images = files.filter(function (file) { return file.webp; }).map(function (file) {
        return decodeWebp(file.path, start.bytes.subarray(file.offset, file.offset + file.size));
      });
      return Promise.all(images).then(function () {
        writeFiles(files, start.bytes);
        removeRunDependency("tavolin-content");
        // After the program and the first screens, so that it takes no bandwidth from them.
        return start.list.packages.slice(1).reduce(function (previous, pkg) {
          return previous.then(function () { return receive(pkg); });
        }, Promise.resolve());
      }).then(function () {
        content.arrived = true;
        content.arrivedMs = performance.now();
        if (typeof Module["onContentArrived"] === "function") {
          Module["onContentArrived"]();
        }
      });
    }).catch(function (error) {
      fail(error.message || String(error));
    });
  });
})();
