// Shared by the browser halves of the backend: handing a JavaScript string to a C function that
// takes UTF-8, through a buffer that lives only for the call.
mergeInto(LibraryManager.library, {
  $tavolinWithUtf8__deps: ["malloc", "free"],
  $tavolinWithUtf8: function (text, use) {
    var size = lengthBytesUTF8(text) + 1;
    var buffer = _malloc(size);
    stringToUTF8(text, buffer, size);
    try {
      return use(buffer);
    } finally {
      _free(buffer);
    }
  },
});
