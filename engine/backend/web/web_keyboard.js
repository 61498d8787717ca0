// The browser half of web_keyboard.cpp: the page's hidden text field ("tavolin-text", made here
// when the page has none), and the game's keys. The field is emptied after every piece of text
// it hands on, so that a backspace in the empty field means "delete the last character" to the
// engine. While the field types, only Tab, Enter and Escape are the game's keys.
mergeInto(LibraryManager.library, {
  $tavolinKeyboard__deps: ["$tavolinWithUtf8"],
  $tavolinKeyboard: {
    element: null,
    composing: false,
    listening: false,
    // The game's name of a key (engine/input/key.h), or null.
    keyName: function (event) {
      switch (event.key) {
        case "1": case "2": case "3": return event.key;
        case "Tab": return event.shiftKey ? "Shift+Tab" : "Tab";
        case "ArrowLeft": return "Left";
        case "ArrowRight": return "Right";
        case "ArrowUp": return "Up";
        case "ArrowDown": return "Down";
        case "Enter": return "Enter";
        case " ": return "Space";
        case "Escape": return "Escape";
        case "r": case "R": return "R";
        case "p": case "P": return "P";
      }
      return null;
    },
    // A letter, digit or sign typed while the field does not type: the game may give it to a
    // field, which then takes the typing on. The key's own typing is held back, or the field
    // focused meanwhile would take the character a second time.
    typeUnclaimed: function (event) {
      if (event.key.length !== 1 || event.key === " ") {
        return;
      }
      event.preventDefault();
      tavolinWithUtf8(event.key, function (utf8) { _tavolinWebKeyboardText(utf8); });
    },
    // Whether the game used the key.
    press: function (name) {
      return tavolinWithUtf8(name, function (utf8) { return _tavolinWebKey(utf8) !== 0; });
    },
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
          return;
        }
        var name = keyboard.keyName(event);
        if (name === "Enter" || name === "Tab" || name === "Shift+Tab" || name === "Escape") {
          event.preventDefault();
          handOn();
          // An Enter the game does not take still ends the typing, as a newline does.
          if (!keyboard.press(name) && name === "Enter") {
            tavolinWithUtf8("\n", function (utf8) { _tavolinWebKeyboardText(utf8); });
          }
        }
      });
      this.element = field;
      return field;
    },
  },

  // The keys of the page while the field does not type. A held arrow walks on; any other key
  // acts once per press, and one the game has no use for types its character. Tab never moves
  // the page's own focus.
  tavolinKeysListen__deps: ["$tavolinKeyboard"],
  tavolinKeysListen: function () {
    if (tavolinKeyboard.listening) {
      return;
    }
    tavolinKeyboard.listening = true;
    document.addEventListener("keydown", function (event) {
      if (event.target === tavolinKeyboard.element || event.isComposing || event.ctrlKey ||
          event.altKey || event.metaKey) {
        return;
      }
      var name = tavolinKeyboard.keyName(event);
      if (!name) {
        tavolinKeyboard.typeUnclaimed(event);
        return;
      }
      var walks = name === "Left" || name === "Right" || name === "Up" || name === "Down";
      var used = (event.repeat && !walks) || tavolinKeyboard.press(name);
      if (used || name === "Tab" || name === "Shift+Tab") {
        event.preventDefault();
      } else {
        tavolinKeyboard.typeUnclaimed(event);
      }
    });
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
