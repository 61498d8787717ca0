// The browser half of web_content.cpp and of the WebP path of image_file_decoder.cpp: what the
// content loader (web_content_loader.js) has done so far, and the pixels of the images the
// browser decoded for it.
mergeInto(LibraryManager.library, {
  $tavolinContentPixels: {
    context: null,
    // A canvas the size of the image, kept for the next one; read back on the CPU.
    draw: function (image) {
      if (!this.context) {
        this.context = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
      }
      var canvas = this.context.canvas;
      canvas.width = image.naturalWidth;
      canvas.height = image.naturalHeight;
      this.context.clearRect(0, 0, canvas.width, canvas.height);
      this.context.drawImage(image, 0, 0);
      return this.context.getImageData(0, 0, canvas.width, canvas.height).data;
    },
  },

  tavolinContentArrived: function () {
    return Module["tavolinContent"].arrived ? 1 : 0;
  },

  tavolinContentReadyStep: function () {
    return Module["tavolinContent"].readyStep;
  },

  // Writes the failure, cut to `capacity` bytes of UTF-8, into `out`.
  tavolinContentFailure: function (out, capacity) {
    var failure = Module["tavolinContent"].failure;
    if (!failure) {
      return 0;
    }
    stringToUTF8(failure, out, capacity);
    return 1;
  },

  tavolinContentImageSize: function (path, out) {
    var image = Module["tavolinContent"].images[UTF8ToString(path)];
    if (!image) {
      return 0;
    }
    HEAP32[out >> 2] = image.naturalWidth;
    HEAP32[(out >> 2) + 1] = image.naturalHeight;
    return 1;
  },

  tavolinContentImagePixels__deps: ["$tavolinContentPixels"],
  tavolinContentImagePixels: function (path, rgba) {
    var image = Module["tavolinContent"].images[UTF8ToString(path)];
    if (!image) {
      return 0;
    }
    HEAPU8.set(tavolinContentPixels.draw(image), rgba);
    return 1;
  },
});
