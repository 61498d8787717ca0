// The browser half of fetch_transport.cpp: one fetch per request, aborted when it runs past its
// time, when its answer grows past maxBytes (the body is read as a stream, so a huge or endless
// answer never sits whole in the page) or when its transport goes away. Nothing is reported for
// a request that was forgotten.
mergeInto(LibraryManager.library, {
  // Transport address -> { id -> AbortController } for the requests still open.
  $tavolinFetches: {},

  tavolinFetchStart__deps: ["$tavolinFetches", "malloc", "free", "$tavolinWithUtf8"],
  tavolinFetchStart: function (transport, id, url, timeoutMs, maxBytes, tooLong) {
    var open = tavolinFetches[transport] || (tavolinFetches[transport] = {});
    var controller = new AbortController();
    open[id] = controller;
    var timedOut = false;
    var timer = setTimeout(function () {
      timedOut = true;
      controller.abort();
    }, timeoutMs);
    var done = function (status, bytes, error) {
      clearTimeout(timer);
      var stillOpen = tavolinFetches[transport];
      if (!stillOpen || !(id in stillOpen)) {
        return;
      }
      delete stillOpen[id];
      var body = _malloc(Math.max(1, bytes.length));
      HEAPU8.set(bytes, body);
      try {
        tavolinWithUtf8(error, function (errorText) {
          _tavolinWebFetchDone(transport, id, status, body, bytes.length, errorText);
        });
      } finally {
        _free(body);
      }
    };
    var tooLongText = UTF8ToString(tooLong);
    // The chunks read so far, at most maxBytes in all.
    var join = function (chunks, length) {
      var bytes = new Uint8Array(length);
      var at = 0;
      chunks.forEach(function (chunk) {
        bytes.set(chunk, at);
        at += chunk.length;
      });
      return bytes;
    };
    fetch(UTF8ToString(url), { signal: controller.signal, cache: "no-store" })
      .then(function (response) {
        if (!response.body) {
          done(response.status, new Uint8Array(0), "");
          return;
        }
        var reader = response.body.getReader();
        var chunks = [];
        var kept = 0;
        var readOn = function () {
          return reader.read().then(function (step) {
            if (step.done) {
              done(response.status, join(chunks, kept), "");
              return;
            }
            if (kept + step.value.length > maxBytes) {
              chunks.push(step.value.subarray(0, maxBytes - kept));
              done(response.status, join(chunks, maxBytes), tooLongText);
              controller.abort();
              return;
            }
            chunks.push(step.value);
            kept += step.value.length;
            return readOn();
          });
        };
        return readOn();
      })
      .catch(function (error) {
        var reason = timedOut ? "timed out after " + timeoutMs + " ms"
                              : (error && error.message) || String(error);
        done(0, new Uint8Array(0), reason);
      });
  },

  tavolinFetchForget__deps: ["$tavolinFetches"],
  tavolinFetchForget: function (transport) {
    var open = tavolinFetches[transport];
    delete tavolinFetches[transport];
    if (open) {
      Object.keys(open).forEach(function (id) { open[id].abort(); });
    }
  },
});
