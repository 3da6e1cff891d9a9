// Runs before the game's main: the data folder /kestrune on the browser's persistent storage
// (IndexedDB through emscripten's IDBFS), read back before main starts, and the test hooks.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var storage = Module['kestruneStorage'] = Module['kestruneStorage'] || {};
  storage.state = 'memory';
  try {
    FS.mkdir('/kestrune');
    FS.mount(IDBFS, {}, '/kestrune');
  } catch (err) {
    storage.state = 'denied';
    storage.why = String(err);
    return;
  }
  var syncing = false, again = false;
  storage.persist = function() {
    // One copy at a time; a request meanwhile starts one more when it ends.
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function(err) {
      syncing = false;
      if (err) {
        storage.state = 'failing';
        storage.why = String(err);
        console.warn('web: the saved game could not be copied to the browser storage: ' + err);
      } else {
        storage.state = 'persistent';
        storage.lastCopy = Date.now();
      }
      if (storage.onCopied) storage.onCopied(!err);
      if (again) { again = false; storage.persist(); }
    });
  };
  addRunDependency('kestrune-storage');
  FS.syncfs(true, function(err) {
    if (err) {
      storage.state = 'denied';
      storage.why = String(err);
      console.warn('web: the browser storage cannot be read: ' + err);
    } else {
      storage.state = 'persistent';
    }
    removeRunDependency('kestrune-storage');
  });
});

Module['kestrune'] = {
  frames: function(n) { Module['_kestrune_frames'](n); },
  frameCount: function() { return Module['_kestrune_frame_count'](); },
  pause: function(on) { Module['_kestrune_set_paused'](on ? 1 : 0); },
  exportSave: function() { return UTF8ToString(Module['_kestrune_export_save']()); },
  sceneDump: function() { return JSON.parse(UTF8ToString(Module['_kestrune_scene_dump']())); },
  storeHealth: function() { return UTF8ToString(Module['_kestrune_store_health']()); },
  persist: function() { if (Module['kestruneStorage'].persist) Module['kestruneStorage'].persist(); },
};
