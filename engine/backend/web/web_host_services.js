// The browser half of web_host_services.cpp.
mergeInto(LibraryManager.library, {
  tavolinOpenUrl: function (url) {
    var opened = window.open(UTF8ToString(url), "_blank");
    if (!opened) {
      return 0;
    }
    // The new tab must not reach back into the game's page.
    opened.opener = null;
    return 1;
  },

  tavolinCopyText: function (text) {
    if (!navigator.clipboard || !navigator.clipboard.writeText) {
      return 0;
    }
    navigator.clipboard.writeText(UTF8ToString(text)).catch(function (error) {
      console.warn("clipboard: the browser refused the text: " + error);
    });
    return 1;
  },

  tavolinVibrate: function (milliseconds) {
    if (typeof navigator.vibrate !== "function") {
      return 0;
    }
    return navigator.vibrate(milliseconds) ? 1 : 0;
  },
});
