// The browser half of page_watching_panel.cpp: the panel that opens a recording (a file picker,
// or a file dropped anywhere on the page) and steers its playback, the same keys as the
// desktop's (Space, the right arrow, 1, 2, 4), and window.tavolin.watch and .watching for tests.
mergeInto(LibraryManager.library, {
  tavolinWatchInstall__deps: ["$tavolinWithUtf8"],
  tavolinWatchInstall: function () {
    var panel = document.createElement("div");
    panel.id = "tavolin-watch";
    panel.style.cssText =
      "position:fixed;left:0;right:0;bottom:0;display:flex;flex-wrap:wrap;gap:8px;" +
      "align-items:center;justify-content:center;padding:8px;background:rgba(16,19,24,0.85);" +
      "font-size:15px;z-index:10;touch-action:manipulation;";
    var picker = document.createElement("input");
    picker.type = "file";
    picker.accept = ".txt,.recording,text/plain";
    picker.hidden = true;
    var status = document.createElement("span");
    status.id = "tavolin-watch-status";
    status.style.cssText = "flex-basis:100%;text-align:center;color:#ffd2c8;min-height:1.2em;";
    var button = function (id, label, action) {
      var element = document.createElement("button");
      element.id = id;
      element.textContent = label;
      element.style.cssText = "font:inherit;padding:6px 12px;";
      element.addEventListener("click", function (event) {
        event.preventDefault();
        action();
      });
      panel.appendChild(element);
      return element;
    };
    var control = function (code) { _tavolinWebWatchControl(code); };
    button("tavolin-watch-open", "打开录像", function () { picker.click(); });
    var steering = [
      button("tavolin-watch-pause", "暂停/继续", function () { control(0); }),
      button("tavolin-watch-step", "单帧", function () { control(-1); }),
      button("tavolin-watch-speed-1", "×1", function () { control(1); }),
      button("tavolin-watch-speed-2", "×2", function () { control(2); }),
      button("tavolin-watch-speed-4", "×4", function () { control(4); }),
    ];
    steering.forEach(function (element) { element.disabled = true; });
    panel.appendChild(picker);
    panel.appendChild(status);
    document.body.appendChild(panel);
    // The picture fits above the panel, not under it.
    Module["pageBottomInset"] = panel.offsetHeight;
    window.dispatchEvent(new Event("resize"));

    // The end, once there, stays said under the picture.
    var follow = function () {
      var state = window.tavolin.watching();
      if (state.ending !== "playing" || state.message) {
        status.textContent = state.message || "已到录像的结尾，与录像相同";
      }
      if (state.ending === "playing") {
        setTimeout(follow, 250);
      }
    };
    window.tavolin.watch = function (text) {
      var answer = tavolinWithUtf8(String(text), function (utf8) {
        return UTF8ToString(_tavolinWebWatch(utf8));
      });
      if (answer) {
        status.textContent = "无法回放: " + answer;
      } else {
        status.textContent = "";
        steering.forEach(function (element) { element.disabled = false; });
        follow();
      }
      return answer;
    };
    window.tavolin.watching = function () {
      return JSON.parse(UTF8ToString(_tavolinWebWatchState()));
    };
    var open = function (file) {
      if (file) {
        file.text().then(window.tavolin.watch);
      }
    };
    picker.addEventListener("change", function () { open(picker.files[0]); });
    document.addEventListener("dragover", function (event) { event.preventDefault(); });
    document.addEventListener("drop", function (event) {
      event.preventDefault();
      open(event.dataTransfer && event.dataTransfer.files[0]);
    });
    window.addEventListener("keydown", function (event) {
      var codes = { " ": 0, ArrowRight: -1, "1": 1, "2": 2, "4": 4 };
      if (event.key in codes) {
        event.preventDefault();
        control(codes[event.key]);
      }
    }, true);
  },
});
