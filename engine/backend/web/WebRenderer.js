// The WebGL side of WebRenderer: one program (a textured quad, tinted as the software renderer
// tints), textures and framebuffers by handle, and a command stream run once or twice a frame.
// Commands (32-bit words): 1 target; 2 clear x y w h rgba (w < 0: the whole target);
// 3 draw texture nearest x y w h firstQuad quadCount (w < 0: no scissor). A quad is four corners of
// fourteen words: x, y (pixels, y down), u, v as floats, the RGBA bytes of its tint, then (as
// floats) the pixel rectangle it covers on the grid, its source texels and its mode (WebRenderer).
mergeInto(LibraryManager.library, {
  $KestruneGL: {
    gl: null,
    canvas: null,
    program: null,
    uniforms: null,
    buffer: null,
    indices: null,
    textures: [null],  // handle -> {texture, width, height, nearest, framebuffer}
    free: [],
    white: 0,
    lost: false,
    kMaxQuads: 16384,  // per draw call, so 16-bit indices reach every corner
    kCorner: 56,       // bytes of a corner: WebRenderer's kCornerWords
    attributes: 3,
    // WebGL 1: the GPU's filter for every quad, the software renderer's blend.
    vertexShader:
      'attribute vec2 aPos; attribute vec2 aUv; attribute vec4 aColor;' +
      'uniform vec2 uSize; uniform float uFlip; varying vec2 vUv; varying vec4 vColor;' +
      'void main() { vUv = aUv; vColor = aColor;' +
      '  gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, uFlip * (1.0 - aPos.y / uSize.y * 2.0), 0.0, 1.0); }',
    // The software renderer's blend, step for step. A picture drawn as it is: colour times alpha
    // and what shows through times (255 - alpha), each shifted down by 8 bits (alpha 255 covers,
    // 0 leaves); tinted or faded: the tint multiplied in, then the same with divisions by 255. Both
    // cut to whole steps. The blend unit adds the two terms with rounding, so into the output the
    // colour term is given half a step less, which turns that rounding into the renderer's cut
    // (targets keep plain "over" blending, for their alpha).
    blend:
      '  bool plain = all(equal(m, vec4(255.0)));' +
      '  vec4 c = plain ? t : floor(t * m / 255.0 + 0.001);' +
      '  if (c.a < 0.5) discard;' +
      '  if (c.a > 254.5) { OUT = vec4(c.rgb, 255.0) / 255.0; return; }' +
      '  vec3 rgb = plain ? floor(c.rgb * c.a / 256.0 + 0.001) : floor(c.rgb * c.a / 255.0 + 0.001);' +
      '  float covers = plain ? (c.a + 1.0) / 256.0 : c.a / 255.0;' +
      '  if (uOutput > 0.5) OUT = vec4(max(rgb - 0.498, 0.0) / 255.0, covers);' +
      '  else OUT = vec4(floor(c.rgb * c.a / 255.0 + 0.001) / 255.0, c.a / 255.0); }',
    fragmentShader: function() {
      return '#ifdef GL_FRAGMENT_PRECISION_HIGH\nprecision highp float;\n#else\nprecision mediump float;\n#endif\n' +
        'uniform sampler2D uTex; uniform float uOutput; varying vec2 vUv; varying vec4 vColor;' +
        'void main() {' +
        '  vec4 t = floor(texture2D(uTex, vUv) * 255.0 + 0.5); vec4 m = floor(vColor * 255.0 + 0.5);' +
        KestruneGL.blend.replace(/OUT/g, 'gl_FragColor');
    },
    // WebGL 2: a quad on the pixel grid finds its texels as the software renderer stretches a
    // picture - for each pixel its place in the source in 16.16 fixed point, the centres of the
    // pixels matched, and the four texels around it weighed in 7-bit fractions (nearest: the texel
    // the place falls in) - then blends as above. Turned and skewed quads use the GPU's filter.
    vertexShader2:
      '#version 300 es\n' +
      'in vec2 aPos; in vec2 aUv; in vec4 aColor; in vec4 aGrid; in vec4 aSrc; in float aMode;' +
      'uniform vec2 uSize; uniform float uFlip; out vec2 vUv; out vec4 vColor;' +
      'flat out ivec4 vGrid; flat out ivec4 vSrc; flat out int vMode; flat out ivec4 vSteps;' +
      'void main() { vUv = aUv; vColor = aColor; vGrid = ivec4(aGrid); vSrc = ivec4(aSrc); vMode = int(aMode);' +
      // Per axis, once a quad: where its first pixel lands in the source and the step from one
      // pixel to the next, in 16.16 fixed point (nearest: from the middle of the first step).
      '  ivec2 n = max(vGrid.zw, ivec2(1)), m = vSrc.zw;' +
      '  ivec2 inc = (m << 16) / n;' +
      '  ivec2 start = (vMode & 3) == 2 ? inc / 2 : (32768 * m) / n - 32768;' +
      '  vSteps = ivec4(start.x, inc.x, start.y, inc.y);' +
      '  gl_Position = vec4(aPos.x / uSize.x * 2.0 - 1.0, uFlip * (1.0 - aPos.y / uSize.y * 2.0), 0.0, 1.0); }',
    fragmentShader2: function() {
      return '#version 300 es\nprecision highp float; precision highp int;\n' +
        'uniform sampler2D uTex; uniform float uOutput; uniform vec2 uSize;' +
        'in vec2 vUv; in vec4 vColor; flat in ivec4 vGrid; flat in ivec4 vSrc; flat in int vMode;' +
        'flat in ivec4 vSteps; out vec4 outColor;' +
        // The texel a place falls in among m, and the weight of the next one in parts of 128.
        'ivec2 linear(int fp, int m) {' +
        '  if (m <= 1 || fp < 0) return ivec2(0, 0);' +
        '  int k = fp >> 16;' +
        '  if (k > m - 2) return ivec2(m - 2, 128);' +
        '  return ivec2(k, (fp >> 9) & 127); }' +
        'vec4 texel(ivec2 p) { return floor(texelFetch(uTex, p, 0) * 255.0 + 0.5); }' +
        'void main() {' +
        '  vec4 t;' +
        '  if (vMode == 0) {' +
        '    t = floor(texture(uTex, vUv) * 255.0 + 0.5);' +
        '  } else {' +
        '    int px = int(gl_FragCoord.x);' +
        '    int py = uOutput > 0.5 ? int(uSize.y) - 1 - int(gl_FragCoord.y) : int(gl_FragCoord.y);' +
        '    int i = px - vGrid.x, j = py - vGrid.y;' +
        '    if ((vMode & 4) != 0) i = vGrid.z - 1 - i;' +
        '    if ((vMode & 8) != 0) j = vGrid.w - 1 - j;' +
        '    i = clamp(i, 0, vGrid.z - 1); j = clamp(j, 0, vGrid.w - 1);' +
        '    int fx = vSteps.x + i * vSteps.y, fy = vSteps.z + j * vSteps.w;' +
        '    if ((vMode & 3) == 2) {' +
        '      t = texel(vSrc.xy + min(ivec2(fx, fy) >> 16, vSrc.zw - 1));' +
        '    } else {' +
        '      ivec2 ax = linear(fx, vSrc.z), ay = linear(fy, vSrc.w);' +
        '      ivec2 p = vSrc.xy + ivec2(ax.x, ay.x);' +
        '      ivec2 q = p + ivec2(vSrc.z > 1 ? 1 : 0, vSrc.w > 1 ? 1 : 0);' +
        '      int fc = ax.y, fr = ay.y;' +
        '      ivec4 v = (ivec4(texel(p)) * ((128 - fr) * (128 - fc)) + ivec4(texel(ivec2(p.x, q.y))) * (fr * (128 - fc)) +' +
        '                 ivec4(texel(ivec2(q.x, p.y))) * ((128 - fr) * fc) + ivec4(texel(q)) * (fr * fc)) >> 14;' +
        '      t = vec4(v);' +
        '    }' +
        '  }' +
        '  vec4 m = floor(vColor * 255.0 + 0.5);' +
        KestruneGL.blend.replace(/OUT/g, 'outColor');
    },
    compile: function(gl, type, source) {
      var shader = gl.createShader(type);
      gl.shaderSource(shader, source);
      gl.compileShader(shader);
      if (!gl.getShaderParameter(shader, gl.COMPILE_STATUS)) {
        console.warn('WebRenderer: shader: ' + gl.getShaderInfoLog(shader));
        return null;
      }
      return shader;
    },
    newHandle: function(entry) {
      var h = KestruneGL.free.length ? KestruneGL.free.pop() : KestruneGL.textures.length;
      KestruneGL.textures[h] = entry;
      return h;
    },
    setFilter: function(gl, entry, nearest) {
      if (entry.nearest === nearest) return;
      entry.nearest = nearest;
      var f = nearest ? gl.NEAREST : gl.LINEAR;
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, f);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, f);
    },
    makeTexture: function(gl, width, height, pixels) {
      var texture = gl.createTexture();
      gl.bindTexture(gl.TEXTURE_2D, texture);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_S, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_WRAP_T, gl.CLAMP_TO_EDGE);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MIN_FILTER, gl.LINEAR);
      gl.texParameteri(gl.TEXTURE_2D, gl.TEXTURE_MAG_FILTER, gl.LINEAR);
      gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
      return {texture: texture, width: width, height: height, nearest: false, framebuffer: null};
    },
  },

  kestrune_gl_open__deps: ['$KestruneGL'],
  kestrune_gl_open: function(selector) {
    var canvas = document.querySelector(UTF8ToString(selector));
    if (!canvas) return 0;
    var attributes = {alpha: false, depth: false, stencil: false, antialias: false, premultipliedAlpha: false,
                      preserveDrawingBuffer: true};
    var gl = canvas.getContext('webgl2', attributes);
    var two = !!gl;
    if (!gl) gl = canvas.getContext('webgl', attributes);
    if (!gl) return 0;
    var vs = KestruneGL.compile(gl, gl.VERTEX_SHADER, two ? KestruneGL.vertexShader2 : KestruneGL.vertexShader);
    var fs = KestruneGL.compile(gl, gl.FRAGMENT_SHADER, two ? KestruneGL.fragmentShader2() : KestruneGL.fragmentShader());
    if (!vs || !fs) return 0;
    var program = gl.createProgram();
    gl.attachShader(program, vs);
    gl.attachShader(program, fs);
    gl.bindAttribLocation(program, 0, 'aPos');
    gl.bindAttribLocation(program, 1, 'aUv');
    gl.bindAttribLocation(program, 2, 'aColor');
    if (two) {
      gl.bindAttribLocation(program, 3, 'aGrid');
      gl.bindAttribLocation(program, 4, 'aSrc');
      gl.bindAttribLocation(program, 5, 'aMode');
    }
    gl.linkProgram(program);
    if (!gl.getProgramParameter(program, gl.LINK_STATUS)) {
      console.warn('WebRenderer: program: ' + gl.getProgramInfoLog(program));
      return 0;
    }
    gl.useProgram(program);
    KestruneGL.uniforms = {size: gl.getUniformLocation(program, 'uSize'), flip: gl.getUniformLocation(program, 'uFlip'),
                           output: gl.getUniformLocation(program, 'uOutput')};
    gl.uniform1i(gl.getUniformLocation(program, 'uTex'), 0);
    var quads = KestruneGL.kMaxQuads, index = new Uint16Array(quads * 6);
    for (var q = 0; q < quads; ++q) {
      index.set([q * 4, q * 4 + 1, q * 4 + 2, q * 4, q * 4 + 2, q * 4 + 3], q * 6);
    }
    KestruneGL.indices = gl.createBuffer();
    gl.bindBuffer(gl.ELEMENT_ARRAY_BUFFER, KestruneGL.indices);
    gl.bufferData(gl.ELEMENT_ARRAY_BUFFER, index, gl.STATIC_DRAW);
    KestruneGL.buffer = gl.createBuffer();
    gl.bindBuffer(gl.ARRAY_BUFFER, KestruneGL.buffer);
    gl.enableVertexAttribArray(0);
    gl.enableVertexAttribArray(1);
    gl.enableVertexAttribArray(2);
    KestruneGL.attributes = two ? 6 : 3;
    for (var a = 3; a < KestruneGL.attributes; ++a) gl.enableVertexAttribArray(a);
    gl.pixelStorei(gl.UNPACK_ALIGNMENT, 1);
    gl.pixelStorei(gl.PACK_ALIGNMENT, 1);
    gl.pixelStorei(gl.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_FLIP_Y_WEBGL, false);
    gl.pixelStorei(gl.UNPACK_COLORSPACE_CONVERSION_WEBGL, gl.NONE);
    gl.enable(gl.BLEND);
    // The shader weighs the colour by its alpha; what is there shows through by the rest.
    gl.blendFunc(gl.ONE, gl.ONE_MINUS_SRC_ALPHA);
    gl.activeTexture(gl.TEXTURE0);
    canvas.addEventListener('webglcontextlost', function(e) {
      e.preventDefault();
      if (!KestruneGL.lost) console.warn('WebRenderer: the WebGL context was lost');
      KestruneGL.lost = true;
    });
    KestruneGL.gl = gl;
    KestruneGL.canvas = canvas;
    KestruneGL.program = program;
    KestruneGL.lost = false;
    KestruneGL.white = KestruneGL.newHandle(KestruneGL.makeTexture(gl, 1, 1, new Uint8Array([255, 255, 255, 255])));
    return 1;
  },

  kestrune_gl_close__deps: ['$KestruneGL'],
  kestrune_gl_close: function() {
    KestruneGL.gl = null;
    KestruneGL.canvas = null;
    KestruneGL.textures = [null];
    KestruneGL.free = [];
  },

  kestrune_gl_canvas_width__deps: ['$KestruneGL'],
  kestrune_gl_canvas_width: function() { return KestruneGL.canvas ? KestruneGL.canvas.width : 0; },
  kestrune_gl_canvas_height__deps: ['$KestruneGL'],
  kestrune_gl_canvas_height: function() { return KestruneGL.canvas ? KestruneGL.canvas.height : 0; },

  kestrune_gl_create_texture__deps: ['$KestruneGL'],
  kestrune_gl_create_texture: function(width, height, rgba) {
    var gl = KestruneGL.gl;
    if (!gl || KestruneGL.lost) return 0;
    var entry = KestruneGL.makeTexture(gl, width, height, HEAPU8.subarray(rgba, rgba + width * height * 4));
    return KestruneGL.newHandle(entry);
  },

  kestrune_gl_update_texture__deps: ['$KestruneGL'],
  kestrune_gl_update_texture: function(handle, width, height, rgba) {
    var gl = KestruneGL.gl, entry = KestruneGL.textures[handle];
    if (!gl || !entry || entry.framebuffer) return 0;
    gl.bindTexture(gl.TEXTURE_2D, entry.texture);
    gl.texImage2D(gl.TEXTURE_2D, 0, gl.RGBA, width, height, 0, gl.RGBA, gl.UNSIGNED_BYTE,
                  HEAPU8.subarray(rgba, rgba + width * height * 4));
    return 1;
  },

  kestrune_gl_create_target__deps: ['$KestruneGL'],
  kestrune_gl_create_target: function(width, height) {
    var gl = KestruneGL.gl;
    if (!gl || KestruneGL.lost) return 0;
    var entry = KestruneGL.makeTexture(gl, width, height, null);
    entry.framebuffer = gl.createFramebuffer();
    gl.bindFramebuffer(gl.FRAMEBUFFER, entry.framebuffer);
    gl.framebufferTexture2D(gl.FRAMEBUFFER, gl.COLOR_ATTACHMENT0, gl.TEXTURE_2D, entry.texture, 0);
    var complete = gl.checkFramebufferStatus(gl.FRAMEBUFFER) === gl.FRAMEBUFFER_COMPLETE;
    if (complete) {
      gl.disable(gl.SCISSOR_TEST);
      gl.clearColor(0, 0, 0, 0);
      gl.clear(gl.COLOR_BUFFER_BIT);
    }
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    if (!complete) {
      gl.deleteFramebuffer(entry.framebuffer);
      gl.deleteTexture(entry.texture);
      return 0;
    }
    return KestruneGL.newHandle(entry);
  },

  kestrune_gl_delete_texture__deps: ['$KestruneGL'],
  kestrune_gl_delete_texture: function(handle) {
    var gl = KestruneGL.gl, entry = KestruneGL.textures[handle];
    if (!entry || handle === KestruneGL.white) return;
    if (gl) {
      if (entry.framebuffer) gl.deleteFramebuffer(entry.framebuffer);
      gl.deleteTexture(entry.texture);
    }
    KestruneGL.textures[handle] = null;
    KestruneGL.free.push(handle);
  },

  kestrune_gl_run__deps: ['$KestruneGL'],
  kestrune_gl_run: function(commands, commandCount, vertices, quadCount) {
    var gl = KestruneGL.gl;
    if (!gl || KestruneGL.lost) return;
    var c = HEAP32.subarray(commands >> 2, (commands >> 2) + commandCount);
    gl.bindBuffer(gl.ARRAY_BUFFER, KestruneGL.buffer);
    gl.bufferData(gl.ARRAY_BUFFER, HEAPU8.subarray(vertices, vertices + quadCount * 4 * KestruneGL.kCorner),
                  gl.STREAM_DRAW);
    var targetHeight = 0, flipped = true, scissorOn = false, bound = -1;
    var scissor = function(x, y, w, h) {
      if (w < 0) {
        if (scissorOn) gl.disable(gl.SCISSOR_TEST);
        scissorOn = false;
        return;
      }
      if (!scissorOn) gl.enable(gl.SCISSOR_TEST);
      scissorOn = true;
      gl.scissor(x, flipped ? targetHeight - y - h : y, w, h);
    };
    gl.disable(gl.SCISSOR_TEST);
    for (var i = 0; i < commandCount;) {
      var op = c[i];
      if (op === 1) {
        var handle = c[i + 1], entry = handle ? KestruneGL.textures[handle] : null;
        var w = entry ? entry.width : KestruneGL.canvas.width, h = entry ? entry.height : KestruneGL.canvas.height;
        gl.bindFramebuffer(gl.FRAMEBUFFER, entry ? entry.framebuffer : null);
        gl.viewport(0, 0, w, h);
        targetHeight = h;
        // Pixel row 0 is the canvas's top row, and a target's first row in memory.
        flipped = !entry;
        gl.uniform2f(KestruneGL.uniforms.size, w, h);
        gl.uniform1f(KestruneGL.uniforms.flip, flipped ? 1 : -1);
        gl.uniform1f(KestruneGL.uniforms.output, flipped ? 1 : 0);
        i += 2;
      } else if (op === 2) {
        scissor(c[i + 1], c[i + 2], c[i + 3], c[i + 4]);
        var rgba = c[i + 5];
        gl.clearColor((rgba & 255) / 255, ((rgba >> 8) & 255) / 255, ((rgba >> 16) & 255) / 255, ((rgba >>> 24) & 255) / 255);
        gl.clear(gl.COLOR_BUFFER_BIT);
        i += 6;
      } else if (op === 3) {
        var texture = KestruneGL.textures[c[i + 1] || KestruneGL.white];
        scissor(c[i + 3], c[i + 4], c[i + 5], c[i + 6]);
        var first = c[i + 7], count = c[i + 8];
        i += 9;
        if (!texture) continue;
        if (bound !== texture) {
          gl.bindTexture(gl.TEXTURE_2D, texture.texture);
          bound = texture;
        }
        KestruneGL.setFilter(gl, texture, c[i - 7] === 1);
        while (count > 0) {
          var n = Math.min(count, KestruneGL.kMaxQuads), at = first * 4 * KestruneGL.kCorner;
          var stride = KestruneGL.kCorner;
          gl.vertexAttribPointer(0, 2, gl.FLOAT, false, stride, at);
          gl.vertexAttribPointer(1, 2, gl.FLOAT, false, stride, at + 8);
          gl.vertexAttribPointer(2, 4, gl.UNSIGNED_BYTE, true, stride, at + 16);
          if (KestruneGL.attributes > 3) {
            gl.vertexAttribPointer(3, 4, gl.FLOAT, false, stride, at + 20);
            gl.vertexAttribPointer(4, 4, gl.FLOAT, false, stride, at + 36);
            gl.vertexAttribPointer(5, 1, gl.FLOAT, false, stride, at + 52);
          }
          gl.drawElements(gl.TRIANGLES, n * 6, gl.UNSIGNED_SHORT, 0);
          first += n;
          count -= n;
        }
      } else {
        console.warn('WebRenderer: unknown command ' + op);
        return;
      }
    }
  },

  kestrune_gl_read__deps: ['$KestruneGL'],
  kestrune_gl_read: function(handle, width, height, rgba) {
    var gl = KestruneGL.gl, entry = handle ? KestruneGL.textures[handle] : null;
    if (!gl || KestruneGL.lost || (handle && (!entry || !entry.framebuffer))) return 0;
    gl.bindFramebuffer(gl.FRAMEBUFFER, entry ? entry.framebuffer : null);
    var out = HEAPU8.subarray(rgba, rgba + width * height * 4);
    gl.readPixels(0, 0, width, height, gl.RGBA, gl.UNSIGNED_BYTE, out);
    if (!entry) {
      // The canvas reads bottom row first; rows go top first.
      var row = width * 4, swap = new Uint8Array(row);
      for (var top = 0, bottom = height - 1; top < bottom; ++top, --bottom) {
        swap.set(out.subarray(top * row, top * row + row));
        out.copyWithin(top * row, bottom * row, bottom * row + row);
        out.set(swap, bottom * row);
      }
    }
    return 1;
  },
});
