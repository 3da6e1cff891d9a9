// The browser side of WebAudioBackend. Sounds are decoded from the virtual file system once (by an
// offline context until the page may sound) and kept. The page's AudioContext is made at the
// player's first touch, click or key, as browsers require; music asked for before that starts
// then, effects asked for before that are not played.
mergeInto(LibraryManager.library, {
  $KestruneAudio: {
    context: null,
    decoder: null,
    buffers: {},    // path -> AudioBuffer, or a list of waiters while it is decoded
    unreadable: {},
    effects: {},    // id -> playing effect
    nextId: 1,
    music: null,    // {path, loop, buffer, offset, paused, stopped, source}
    listening: false,
    kLateMs: 250,   // an effect whose sound arrives later than this is dropped

    gestures: ['pointerdown', 'touchstart', 'touchend', 'mousedown', 'keydown'],
    listen: function(on) {
      if (KestruneAudio.listening === on || typeof window === 'undefined') return;
      KestruneAudio.listening = on;
      for (var i = 0; i < KestruneAudio.gestures.length; ++i) {
        if (on) window.addEventListener(KestruneAudio.gestures[i], KestruneAudio.unlock, true);
        else window.removeEventListener(KestruneAudio.gestures[i], KestruneAudio.unlock, true);
      }
    },
    unlock: function() {
      var A = KestruneAudio;
      if (!A.context) {
        var Context = window.AudioContext || window.webkitAudioContext;
        if (!Context) { A.listen(false); return; }
        try {
          A.context = new Context();
        } catch (e) {
          console.warn('AudioEngine: no audio (' + e + '); playing silently');
          A.listen(false);
          return;
        }
      }
      if (A.context.state === 'suspended') A.context.resume();
      A.listen(false);
      if (A.music && !A.music.paused && !A.music.stopped && !A.music.source) A.startMusic();
    },
    running: function() { return KestruneAudio.context && KestruneAudio.context.state !== 'closed'; },

    // Calls done(buffer) once the sound is decoded (null when it cannot be).
    load: function(path, done) {
      var A = KestruneAudio, there = A.buffers[path];
      if (A.unreadable[path]) { done(null); return; }
      if (there instanceof AudioBuffer) { done(there); return; }
      if (there) { there.push(done); return; }
      A.buffers[path] = [done];
      var fail = function(why) {
        if (!A.unreadable[path]) console.warn('AudioEngine: cannot read sound ' + path + ': ' + why);
        A.unreadable[path] = true;
        var waiting = A.buffers[path];
        delete A.buffers[path];
        for (var i = 0; i < waiting.length; ++i) waiting[i](null);
      };
      var bytes;
      try {
        bytes = FS.readFile(path);
      } catch (e) {
        fail('no such file');
        return;
      }
      var decoder = A.context;
      if (!decoder) {
        if (!A.decoder) {
          var Offline = window.OfflineAudioContext || window.webkitOfflineAudioContext;
          if (!Offline) { fail('the browser decodes no sound'); return; }
          A.decoder = new Offline(2, 1, 44100);
        }
        decoder = A.decoder;
      }
      decoder.decodeAudioData(bytes.slice().buffer).then(function(buffer) {
        var waiting = A.buffers[path];
        A.buffers[path] = buffer;
        for (var i = 0; i < waiting.length; ++i) waiting[i](buffer);
      }, function(e) { fail(e && e.message ? e.message : String(e)); });
    },

    // Starts `item` (an effect or the music) from its offset through gain and pan.
    start: function(item) {
      var c = KestruneAudio.context;
      var source = c.createBufferSource();
      source.buffer = item.buffer;
      source.loop = item.loop;
      source.playbackRate.value = item.pitch || 1;
      var node = source;
      if (item.gain !== undefined && item.gain !== 1) {
        var gain = c.createGain();
        gain.gain.value = item.gain;
        node.connect(gain);
        node = gain;
      }
      if (item.pan && c.createStereoPanner) {
        var panner = c.createStereoPanner();
        panner.pan.value = item.pan;
        node.connect(panner);
        node = panner;
      }
      node.connect(c.destination);
      var duration = item.buffer.duration || 1;
      source.start(0, item.loop ? item.offset % duration : Math.min(item.offset, duration));
      item.source = source;
      item.startedAt = c.currentTime;
      source.onended = function() {
        if (item.source !== source) return;
        item.source = null;
        if (item.onFinished) item.onFinished();
      };
    },
    // Stops `item` where it is, keeping the place to resume from.
    halt: function(item) {
      if (!item.source) return;
      var source = item.source;
      item.source = null;
      item.offset += (KestruneAudio.context.currentTime - item.startedAt) * (item.pitch || 1);
      source.onended = null;
      try { source.stop(); } catch (e) {}
    },
    startMusic: function() {
      var A = KestruneAudio, m = A.music;
      if (!m || !m.buffer || !A.running() || A.context.state !== 'running' || m.source) return;
      m.onFinished = function() { if (A.music === m) A.music = null; };
      A.start(m);
    },
  },

  kestrune_audio_start__deps: ['$KestruneAudio', '$FS'],
  kestrune_audio_start: function() { if (!KestruneAudio.context) KestruneAudio.listen(true); },

  kestrune_audio_stop__deps: ['$KestruneAudio'],
  kestrune_audio_stop: function() {
    var A = KestruneAudio;
    A.listen(false);
    for (var id in A.effects) A.halt(A.effects[id]);
    A.effects = {};
    if (A.music) A.halt(A.music);
    A.music = null;
    if (A.context) A.context.close();
    A.context = null;
  },

  kestrune_audio_effect__deps: ['$KestruneAudio'],
  kestrune_audio_effect: function(path, loop, pitch, pan, gain) {
    var A = KestruneAudio;
    if (!A.running() || A.context.state !== 'running') return 0;
    var id = A.nextId++;
    var asked = Date.now();
    var item = {loop: !!loop, pitch: pitch, pan: pan, gain: gain, offset: 0, source: null, paused: false};
    A.effects[id] = item;
    A.load(UTF8ToString(path), function(buffer) {
      if (A.effects[id] !== item) return;  // stopped meanwhile
      if (!buffer || (!loop && Date.now() - asked > A.kLateMs) || !A.running()) {
        delete A.effects[id];
        return;
      }
      item.buffer = buffer;
      item.onFinished = function() { if (A.effects[id] === item && !item.paused) delete A.effects[id]; };
      if (!item.paused) A.start(item);
    });
    return id;
  },

  kestrune_audio_effects__deps: ['$KestruneAudio'],
  kestrune_audio_effects: function(what) {
    var A = KestruneAudio;
    for (var id in A.effects) {
      var item = A.effects[id];
      if (what === 0) {
        A.halt(item);
        item.paused = true;
      } else if (what === 1) {
        if (item.paused && item.buffer && A.running()) A.start(item);
        item.paused = false;
      } else {
        A.halt(item);
      }
    }
    if (what >= 2) A.effects = {};
  },

  kestrune_audio_music__deps: ['$KestruneAudio'],
  kestrune_audio_music: function(path, loop) {
    var A = KestruneAudio, file = UTF8ToString(path);
    if (A.music) A.halt(A.music);
    var m = {path: file, loop: !!loop, pitch: 1, offset: 0, paused: false, stopped: false, source: null, buffer: null};
    A.music = m;
    A.load(file, function(buffer) {
      if (A.music !== m) return;
      if (!buffer) { A.music = null; return; }
      m.buffer = buffer;
      if (!m.paused && !m.stopped) A.startMusic();
    });
  },

  kestrune_audio_music_control__deps: ['$KestruneAudio'],
  kestrune_audio_music_control: function(what) {
    var A = KestruneAudio, m = A.music;
    if (what === 3) {
      for (var path in A.buffers) {
        if (m && path === m.path && A.buffers[path] instanceof AudioBuffer) delete A.buffers[path];
      }
    }
    if (!m) return;
    if (what === 0) {
      A.halt(m);
      m.paused = true;
    } else if (what === 1) {
      if (m.stopped) return;
      m.paused = false;
      A.startMusic();
    } else {
      A.halt(m);
      A.music = null;
    }
  },
});
