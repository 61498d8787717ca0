// The browser half of persistent_directory.cpp: IDBFS mounted on the folder. A copy to the
// browser's storage that is asked for while one runs is made once more when it ends, so the
// last write always reaches the storage. window.tavolin.flushed() (web_app.js) waits for that.
mergeInto(LibraryManager.library, {
  $tavolinStorage: {
    mounted: false,
    copying: false,
    again: false,
    // Callbacks waiting for the storage to hold every write made so far.
    waiting: [],
    copy: function () {
      if (!this.mounted) {
        return;
      }
      if (this.copying) {
        this.again = true;
        return;
      }
      this.copying = true;
      var storage = this;
      FS.syncfs(false, function (error) {
        storage.copying = false;
        if (error) {
          console.warn("storage: copying to the browser's storage failed: " + error);
        }
        if (storage.again) {
          storage.again = false;
          storage.copy();
          return;
        }
        var waiting = storage.waiting;
        storage.waiting = [];
        waiting.forEach(function (callback) { callback(); });
      });
    },
    // Runs `callback` once everything written so far is in the browser's storage.
    whenCopied: function (callback) {
      if (!this.copying) {
        callback();
        return;
      }
      this.waiting.push(callback);
    },
  },

  tavolinStorageMount__deps: ["$tavolinStorage", "$FS", "$IDBFS"],
  tavolinStorageMount: function (directory, folder) {
    var path = UTF8ToString(folder);
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (error) {
      console.warn("storage: cannot mount " + path + ": " + error);
      setTimeout(function () { _tavolinWebStorageRestored(directory, 0); }, 0);
      return;
    }
    FS.syncfs(true, function (error) {
      tavolinStorage.mounted = !error;
      if (error) {
        console.warn("storage: cannot read the browser's storage: " + error);
      }
      _tavolinWebStorageRestored(directory, error ? 0 : 1);
    });
  },

  tavolinStoragePersist__deps: ["$tavolinStorage"],
  tavolinStoragePersist: function () {
    tavolinStorage.copy();
  },
});
