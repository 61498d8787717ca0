// The browser half of page_recording_hook.cpp: the recording on the page's hook and as a download.
mergeInto(LibraryManager.library, {
  tavolinRecordingInstall: function () {
    // The recording so far, ended with the state of the moment: a replayable file.
    window.tavolin.recording = function () {
      return UTF8ToString(_tavolinWebRecording());
    };
    window.tavolin.downloadRecording = function () {
      var blob = new Blob([window.tavolin.recording()], { type: "text/plain" });
      var link = document.createElement("a");
      link.href = URL.createObjectURL(blob);
      link.download = "tavolin-recording.txt";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () { URL.revokeObjectURL(link.href); }, 0);
    };
  },

  // What the start block names as the platform: the browser and the page's options.
  tavolinRecordingPlatform: function (buffer, size) {
    stringToUTF8("web " + window.location.search + " " + navigator.userAgent, buffer, size);
  },
});
