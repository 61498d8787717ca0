// The browser half of web_keyboard.cpp: the page's hidden text field ("tavolin-text", made here
// when the page has none). It is emptied after every piece of text it hands on, so that a
// backspace in the empty field means "delete the last character" to the engine.
mergeInto(LibraryManager.library, {
  $tavolinKeyboard__deps: ["$tavolinWithUtf8"],
  $tavolinKeyboard: {
    element: null,
    composing: false,
    field: function () {
      if (this.element) {
        return this.element;
      }
      var field = document.getElementById("tavolin-text");
      if (!field) {
        field = document.createElement("input");
        field.id = "tavolin-text";
        field.type = "text";
        document.body.appendChild(field);
      }
      field.setAttribute("autocomplete", "off");
      field.setAttribute("autocapitalize", "off");
      field.setAttribute("spellcheck", "false");
      var keyboard = this;
      var handOn = function () {
        var text = field.value;
        field.value = "";
        if (text) {
          tavolinWithUtf8(text, function (utf8) { _tavolinWebKeyboardText(utf8); });
        }
      };
      field.addEventListener("compositionstart", function () { keyboard.composing = true; });
      field.addEventListener("compositionend", function () {
        keyboard.composing = false;
        handOn();
      });
      field.addEventListener("input", function () {
        if (!keyboard.composing) {
          handOn();
        }
      });
      field.addEventListener("keydown", function (event) {
        if (keyboard.composing || event.isComposing) {
          return;
        }
        if (event.key === "Backspace" && field.value === "") {
          event.preventDefault();
          _tavolinWebKeyboardBackspace();
        } else if (event.key === "Enter") {
          event.preventDefault();
          handOn();
          tavolinWithUtf8("\n", function (utf8) { _tavolinWebKeyboardText(utf8); });
        }
      });
      this.element = field;
      return field;
    },
  },

  // The rectangle is in canvas pixels; the page may show the canvas at another size.
  tavolinKeyboardOpen__deps: ["$tavolinKeyboard"],
  tavolinKeyboardOpen: function (left, top, width, height, frameWidth, frameHeight) {
    var field = tavolinKeyboard.field();
    var canvas = Module["canvas"];
    var box = canvas.getBoundingClientRect();
    var sx = box.width / frameWidth;
    var sy = box.height / frameHeight;
    field.style.left = (box.left + window.scrollX + left * sx) + "px";
    field.style.top = (box.top + window.scrollY + top * sy) + "px";
    field.style.width = Math.max(1, width * sx) + "px";
    field.style.height = Math.max(1, height * sy) + "px";
    field.value = "";
    field.classList.add("tavolin-typing");
    field.focus({ preventScroll: true });
  },

  tavolinKeyboardClose__deps: ["$tavolinKeyboard"],
  tavolinKeyboardClose: function () {
    var field = tavolinKeyboard.field();
    field.classList.remove("tavolin-typing");
    field.value = "";
    field.blur();
  },
});
