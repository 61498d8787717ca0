// The browser half of canvas_text.cpp: one offscreen 2D canvas on which text is measured and
// drawn, white on transparency, for the engine to upload as a texture.
mergeInto(LibraryManager.library, {
  $tavolinTextCanvas: {
    context: null,
    // The 2D context, grown to at least width x height and cleared.
    prepare: function (width, height) {
      if (!this.context) {
        this.context = document.createElement("canvas").getContext("2d", { willReadFrequently: true });
      }
      var canvas = this.context.canvas;
      if (canvas.width < width || canvas.height < height) {
        canvas.width = Math.max(canvas.width, width);
        canvas.height = Math.max(canvas.height, height);
      }
      this.context.setTransform(1, 0, 0, 1, 0, 0);
      this.context.clearRect(0, 0, canvas.width, canvas.height);
      return this.context;
    },
    // Width of each line, the widest, and the height of one line, in pixels at the context's
    // font. The widest is found by a loop: Math.max.apply fails on a text of many lines.
    layout: function (context, text) {
      var lines = text.split("\n");
      var widths = lines.map(function (line) { return context.measureText(line).width; });
      var widest = 0;
      for (var i = 0; i < widths.length; ++i) {
        widest = Math.max(widest, widths[i]);
      }
      var probe = context.measureText("Mg");
      var lineHeight = probe.fontBoundingBoxAscent + probe.fontBoundingBoxDescent;
      if (!(lineHeight > 0)) {
        lineHeight = parseFloat(context.font) * 1.2;
      }
      return { lines: lines, widths: widths, widest: widest, lineHeight: lineHeight,
               ascent: probe.fontBoundingBoxAscent || lineHeight * 0.8 };
    },
    font: function (pixelSize, families) {
      return pixelSize + "px " + families;
    },
  },

  tavolinCanvasTextMeasure__deps: ["$tavolinTextCanvas"],
  tavolinCanvasTextMeasure: function (text, families, pixelSize, out) {
    var context = tavolinTextCanvas.prepare(1, 1);
    context.font = tavolinTextCanvas.font(pixelSize, UTF8ToString(families));
    var layout = tavolinTextCanvas.layout(context, UTF8ToString(text));
    HEAPF32[out >> 2] = Math.ceil(layout.widest);
    HEAPF32[(out >> 2) + 1] = Math.ceil(layout.lines.length * layout.lineHeight);
  },

  // Alignment: 0 left, 1 centre, 2 right (the engine's TextHAlignment). `spread` pixels grow
  // every glyph on each side, inside a texture as much larger each way. Returns 1 when drawn.
  tavolinCanvasTextDraw__deps: ["$tavolinTextCanvas"],
  tavolinCanvasTextDraw: function (text, families, pixelSize, alignment, spread, width, height, rgba) {
    var context = tavolinTextCanvas.prepare(width, height);
    context.font = tavolinTextCanvas.font(pixelSize, UTF8ToString(families));
    var layout = tavolinTextCanvas.layout(context, UTF8ToString(text));
    var innerWidth = Math.max(1, width - 2 * spread);
    var innerHeight = Math.max(1, height - 2 * spread);
    var textWidth = Math.max(1, layout.widest);
    var textHeight = Math.max(1, layout.lines.length * layout.lineHeight);
    // Browsers round a font's ascent and descent to whole pixels at each size (Firefox more than
    // chromium), so a line measured at one size can stand a pixel taller than the box scaled
    // from another. That pixel is no reason to shrink: the text would come out narrower than
    // its measured width, and a caret placed after it would stand in the void.
    var roundingSlack = layout.lines.length;
    var scale = Math.min(1, innerWidth / textWidth,
                         innerHeight / Math.max(1, textHeight - roundingSlack));
    var top = spread + (innerHeight - textHeight * scale) / 2;
    context.fillStyle = "#ffffff";
    context.strokeStyle = "#ffffff";
    context.lineJoin = "round";
    // The stroke is drawn in the scaled space; it reaches `spread` pixels on screen.
    context.lineWidth = 2 * spread / scale;
    context.textBaseline = "alphabetic";
    for (var i = 0; i < layout.lines.length; ++i) {
      var lineWidth = layout.widths[i] * scale;
      var left = spread + (alignment === 1 ? (innerWidth - lineWidth) / 2
                           : alignment === 2 ? innerWidth - lineWidth : 0);
      context.setTransform(scale, 0, 0, scale, left,
                           top + (i * layout.lineHeight + layout.ascent) * scale);
      if (spread > 0) {
        context.strokeText(layout.lines[i], 0, 0);
      }
      context.fillText(layout.lines[i], 0, 0);
    }
    var image = context.getImageData(0, 0, width, height);
    HEAPU8.set(image.data, rgba);
    return 1;
  },
});
