// The browser side of WebTextRasterizer: font files of the virtual file system registered as web
// fonts (the browser parses one held in memory at once), measured and drawn glyph by glyph on a
// 2-D canvas. Face 0 is the browser's own sans-serif.
mergeInto(LibraryManager.library, {
  $KestruneText: {
    families: ['sans-serif'],
    canvas: null,
    context: null,
    font: '',
    // The 2-D context set to a face at a size (a canvas resize resets it).
    at: function(face, size) {
      if (!KestruneText.context) {
        KestruneText.canvas = typeof OffscreenCanvas !== 'undefined' ? new OffscreenCanvas(1, 1)
                                                                      : document.createElement('canvas');
        KestruneText.context = KestruneText.canvas.getContext('2d', {willReadFrequently: true});
        KestruneText.font = '';
      }
      var c = KestruneText.context;
      var family = KestruneText.families[face] || 'sans-serif';
      var font = size + 'px ' + (face ? '"' + family + '", sans-serif' : family);
      if (KestruneText.font !== font) {
        c.font = font;
        c.fontKerning = 'normal';
        KestruneText.font = font;
      }
      return c;
    },
  },

  kestrune_text_open__deps: ['$KestruneText', '$FS'],
  kestrune_text_open: function(path) {
    if (typeof FontFace === 'undefined' || typeof document === 'undefined' || !document.fonts) return -1;
    var bytes;
    try {
      bytes = FS.readFile(UTF8ToString(path));
    } catch (e) {
      return -1;
    }
    var family = 'Kestrune Face ' + KestruneText.families.length;
    var face = new FontFace(family, bytes.slice().buffer);
    if (face.status !== 'loaded') return -1;
    document.fonts.add(face);
    KestruneText.families.push(family);
    return KestruneText.families.length - 1;
  },

  kestrune_text_face__deps: ['$KestruneText'],
  kestrune_text_face: function(face, size, out) {
    var m = KestruneText.at(face, size).measureText('M');
    HEAPF32[out >> 2] = m.fontBoundingBoxAscent;
    HEAPF32[(out >> 2) + 1] = m.fontBoundingBoxDescent;
  },

  kestrune_text_measure__deps: ['$KestruneText'],
  kestrune_text_measure: function(face, size, text) {
    return KestruneText.at(face, size).measureText(UTF8ToString(text)).width;
  },

  kestrune_text_draw__deps: ['$KestruneText'],
  kestrune_text_draw: function(face, size, text, pens, count, baseline, width, height, out) {
    var canvas = KestruneText.at(face, size).canvas;
    if (canvas.width < width || canvas.height < height) {
      canvas.width = Math.max(canvas.width, width);
      canvas.height = Math.max(canvas.height, height);
      KestruneText.font = '';
    }
    var c = KestruneText.at(face, size);
    c.clearRect(0, 0, width, height);
    c.fillStyle = '#fff';
    c.textBaseline = 'alphabetic';
    c.textAlign = 'left';
    var glyphs = Array.from(UTF8ToString(text));
    var n = Math.min(count, glyphs.length);
    for (var i = 0; i < n; ++i) c.fillText(glyphs[i], HEAPF32[(pens >> 2) + i], baseline);
    var pixels = c.getImageData(0, 0, width, height).data;
    for (var p = 0, q = 3; p < width * height; ++p, q += 4) HEAPU8[out + p] = pixels[q];
    return 1;
  },
});
