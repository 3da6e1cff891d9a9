// The web shell's side in the page: what main.cpp asks of the browser (log lines, the address's
// query, the viewport, the canvas's place) and the page's events it passes back (pointer, keys,
// history, visibility, resize). Linked with --js-library; the page provides the canvas
// (Module.canvas, else the element with the id "canvas").
mergeInto(LibraryManager.library, {
  $kestruneShell: {
    canvas: function() {
      return Module['canvas'] || document.getElementById('canvas');
    },
    text: function(s) {
      var n = lengthBytesUTF8(s) + 1;
      var p = _malloc(n);
      stringToUTF8(s, p, n);
      return p;
    },
  },

  kestrune_js_log__deps: ['$kestruneShell'],
  kestrune_js_log: function(line) {
    // The engine's lines are information, never errors: a page under test has no console error.
    var text = UTF8ToString(line);
    if (Module['onLogLine']) Module['onLogLine'](text);
    console.info(text);
  },

  kestrune_js_query__deps: ['$kestruneShell'],
  kestrune_js_query: function() {
    var q = Module['kestruneQuery'] !== undefined ? Module['kestruneQuery'] : location.search;
    return kestruneShell.text(String(q || ''));
  },

  kestrune_js_language__deps: ['$kestruneShell'],
  kestrune_js_language: function() {
    return kestruneShell.text(String(navigator.language || 'en'));
  },

  kestrune_js_viewport_width: function() {
    return window.visualViewport ? window.visualViewport.width : window.innerWidth;
  },
  kestrune_js_viewport_height: function() {
    return window.visualViewport ? window.visualViewport.height : window.innerHeight;
  },
  kestrune_js_pixel_ratio: function() {
    return window.devicePixelRatio || 1;
  },

  kestrune_js_place_canvas__deps: ['$kestruneShell'],
  kestrune_js_place_canvas: function(left, top, cssWidth, cssHeight, width, height) {
    var c = kestruneShell.canvas();
    if (!c) return;
    if (c.width !== width) c.width = width;
    if (c.height !== height) c.height = height;
    c.style.position = 'absolute';
    c.style.left = left + 'px';
    c.style.top = top + 'px';
    c.style.width = cssWidth + 'px';
    c.style.height = cssHeight + 'px';
    if (Module['onViewPlaced']) Module['onViewPlaced'](left, top, cssWidth, cssHeight, width, height);
  },

  kestrune_js_listen__deps: ['$kestruneShell'],
  kestrune_js_listen: function() {
    var c = kestruneShell.canvas();
    // One finger at a time, as on the phone: the first pointer down owns the touch until it ends.
    var active = null;
    function where(e) {
      var r = c.getBoundingClientRect();
      return [(e.clientX - r.left) / (r.width || 1), (e.clientY - r.top) / (r.height || 1)];
    }
    function send(phase, e) {
      var p = where(e);
      _kestrune_pointer(phase, p[0], p[1]);
    }
    if (c) {
      c.style.touchAction = 'none';
      c.addEventListener('pointerdown', function(e) {
        if (active !== null || (e.pointerType === 'mouse' && e.button !== 0)) return;
        active = e.pointerId;
        if (c.setPointerCapture) {
          try { c.setPointerCapture(e.pointerId); } catch (err) { /* a pointer already gone */ }
        }
        send(0, e);
        e.preventDefault();
      });
      c.addEventListener('pointermove', function(e) {
        if (e.pointerId === active) send(1, e);
      });
      c.addEventListener('pointerup', function(e) {
        if (e.pointerId !== active) return;
        active = null;
        send(2, e);
      });
      c.addEventListener('pointercancel', function(e) {
        if (e.pointerId !== active) return;
        active = null;
        send(3, e);
      });
      c.addEventListener('contextmenu', function(e) { e.preventDefault(); });
    }
    // Escape or Backspace: the back key.
    window.addEventListener('keyup', function(e) {
      if (e.key === 'Escape' || e.key === 'Backspace' || e.key === 'GoBack' || e.key === 'BrowserBack') {
        e.preventDefault();
        _kestrune_back();
      }
    });
    // The browser's back gesture: one entry of our own is kept on top of the page's history; going
    // back from it is the back key, and it is put back at once.
    try {
      history.pushState({kestrune: 1}, '');
      window.addEventListener('popstate', function() {
        history.pushState({kestrune: 1}, '');
        _kestrune_back();
      });
    } catch (err) {
      console.info('web: no history entry for the back gesture (' + err + ')');
    }
    document.addEventListener('visibilitychange', function() {
      _kestrune_visibility(document.visibilityState === 'visible' ? 1 : 0);
    });
    window.addEventListener('pagehide', function() { _kestrune_visibility(0); });
    window.addEventListener('pageshow', function() {
      if (document.visibilityState === 'visible') _kestrune_visibility(1);
    });
    function resized() {
      var v = window.visualViewport;
      _kestrune_viewport(v ? v.width : window.innerWidth, v ? v.height : window.innerHeight,
                         window.devicePixelRatio || 1);
    }
    window.addEventListener('resize', resized);
    if (window.visualViewport) window.visualViewport.addEventListener('resize', resized);
    if (document.visibilityState !== 'visible') _kestrune_visibility(0);
  },
});
