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
  // A copy into IndexedDB: asked for after every commit of the store, made a moment later (a burst
  // of saves is one copy) or at once when the page is being hidden; one at a time. `upTo` is the
  // newest journal entry the data folder holds when asked; the game hears which entries a finished
  // copy holds (_kestrune_store_copied).
  var syncing = false, wanted = 0, timer = null;
  function copy() {
    timer = null;
    // Tests hold the copies back (storage.hold = true) to see what the journal alone keeps. A page
    // of a second tab never copies: its older copy of the folder would undo the first tab's saves.
    if (syncing || storage.hold || storage.otherTab) return;
    var upTo = wanted;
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
        if (upTo > 0 && Module['_kestrune_store_copied']) Module['_kestrune_store_copied'](upTo);
      }
      if (storage.onCopied) storage.onCopied(!err);
      if (wanted > upTo && !timer) timer = setTimeout(copy, 0);
    });
  }
  storage.persist = function(upTo, now) {
    if (upTo > wanted) wanted = upTo;
    if (now) {
      if (timer) clearTimeout(timer);
      copy();
      if (syncing && !timer) timer = setTimeout(copy, 0);
    } else if (!timer) {
      timer = setTimeout(copy, 300);
    }
  };
  // Storage the browser may clear under pressure would lose the save: ask for lasting storage (a
  // browser answers by its own rules, for an installed app or a site often used).
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function(granted) { storage.lasting = granted; },
                                     function() { storage.lasting = false; });
  }
  // One tab writes the saved game: the first page of the game holds a lock for as long as it lives,
  // and a page that finds it held plays without saving (the game reads storage.otherTab).
  storage.otherTab = false;
  if (navigator.locks && navigator.locks.request) {
    addRunDependency('kestrune-tab');
    navigator.locks.request('kestrune-saved-game', {ifAvailable: true}, function(lock) {
      storage.otherTab = !lock;
      removeRunDependency('kestrune-tab');
      if (lock) return new Promise(function() {});
    }).catch(function(err) {
      console.warn('web: no lock between tabs (' + err + ')');
      removeRunDependency('kestrune-tab');
    });
  }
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

// The hooks answer nothing (undefined) until the game has started: a call into it while it loads
// would run its code before its own start-up.
(function() {
  var hooks = {
    frames: function(n) { Module['_kestrune_frames'](n); },
    frameCount: function() { return Module['_kestrune_frame_count'](); },
    pause: function(on) { Module['_kestrune_set_paused'](on ? 1 : 0); },
    exportSave: function() { return UTF8ToString(Module['_kestrune_export_save']()); },
    sceneDump: function() { return JSON.parse(UTF8ToString(Module['_kestrune_scene_dump']())); },
    storeHealth: function() { return UTF8ToString(Module['_kestrune_store_health']()); },
    persist: function() { Module['kestruneStorage'].persist(0, true); },
  };
  var api = {
    ready: function() { return !!Module['calledRun']; },
    journalEntries: function() {
      var n = 0;
      for (var i = 0; i < localStorage.length; ++i) {
        if ((localStorage.key(i) || '').indexOf('kestrune.journal:') === 0) ++n;
      }
      return n;
    },
  };
  Object.keys(hooks).forEach(function(name) {
    api[name] = function() { return Module['calledRun'] ? hooks[name].apply(null, arguments) : undefined; };
  });
  Module['kestrune'] = api;
})();
