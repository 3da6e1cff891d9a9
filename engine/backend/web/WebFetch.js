// The browser side of webFetch: one fetch per request, its body read as it streams in and cut off
// at the cap, an AbortController for the time-out. The outcome goes back through the module's
// kestrune_fetch_body and kestrune_fetch_done (0 answered, 1 unreachable, 2 timed out, 3 too large,
// 4 sent on from https to http).
mergeInto(LibraryManager.library, {
  $KestruneFetch: {running: {}},  // id -> AbortController

  kestrune_fetch_abort__deps: ['$KestruneFetch'],
  kestrune_fetch_abort: function(id) {
    var controller = KestruneFetch.running[id];
    delete KestruneFetch.running[id];
    if (controller) controller.abort();
  },

  kestrune_fetch__deps: ['$KestruneFetch'],
  kestrune_fetch: function(id, post, url, headers, body, bodyLength, timeoutMs, maxBytes) {
    var address = UTF8ToString(url);
    var init = {method: post ? 'POST' : 'GET', headers: {}, credentials: 'omit', mode: 'cors',
                redirect: post ? 'error' : 'follow'};
    var lines = UTF8ToString(headers).split('\n');
    for (var i = 0; i < lines.length; ++i) {
      var colon = lines[i].indexOf(':');
      if (colon > 0) init.headers[lines[i].slice(0, colon).trim()] = lines[i].slice(colon + 1).trim();
    }
    if (post) init.body = HEAPU8.slice(body, body + bodyLength);
    var controller = typeof AbortController !== 'undefined' ? new AbortController() : null;
    var timedOut = false;
    if (controller) {
      init.signal = controller.signal;
      KestruneFetch.running[id] = controller;
    }
    var timer = setTimeout(function() {
      timedOut = true;
      if (controller) controller.abort();
    }, Math.max(1, timeoutMs));
    var finished = false;
    var finish = function(outcome, status, bytes) {
      if (finished) return;
      finished = true;
      clearTimeout(timer);
      if (!(id in KestruneFetch.running) && controller) return;  // aborted by the transport's end
      delete KestruneFetch.running[id];
      if (bytes && bytes.length) {
        var at = Module['_kestrune_fetch_body'](id, bytes.length);
        if (at) HEAPU8.set(bytes, at);
      }
      Module['_kestrune_fetch_done'](id, outcome, status);
    };
    var read = function(response) {
      if (address.toLowerCase().indexOf('https:') === 0 && response.url && response.url.toLowerCase().indexOf('http:') === 0) {
        finish(4, 0, null);
        return;
      }
      var length = Number(response.headers.get('Content-Length'));
      if (length > maxBytes) {
        if (controller) controller.abort();
        finish(3, 0, null);
        return;
      }
      if (!response.body || !response.body.getReader) {
        return response.arrayBuffer().then(function(buffer) {
          if (buffer.byteLength > maxBytes) finish(3, 0, null);
          else finish(0, response.status, new Uint8Array(buffer));
        });
      }
      var reader = response.body.getReader(), parts = [], total = 0;
      var next = function() {
        return reader.read().then(function(chunk) {
          if (chunk.done) {
            var all = new Uint8Array(total), at = 0;
            for (var k = 0; k < parts.length; ++k) { all.set(parts[k], at); at += parts[k].length; }
            finish(0, response.status, all);
            return;
          }
          total += chunk.value.length;
          if (total > maxBytes) {
            reader.cancel();
            finish(3, 0, null);
            return;
          }
          parts.push(chunk.value);
          return next();
        });
      };
      return next();
    };
    // A browser that knows it is offline is not asked (it would report the failure on the console).
    if (typeof navigator !== 'undefined' && navigator.onLine === false) {
      setTimeout(function() { finish(1, 0, null); }, 0);
      return;
    }
    fetch(address, init).then(read).catch(function() { finish(timedOut ? 2 : 1, 0, null); });
  },
});
