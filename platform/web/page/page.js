// The page around the game: loads the build with a progress bar, hands the game its canvas and
// flags, and does for the game what a phone's platform side would (save files, sharing,
// reminders). The game reaches it through Module.kestrunePage (platform/web/PageGlue.cpp).
//
// Loading: build.json names the build's version and the files to fetch before the game starts
// (its code and the package of pictures, sounds and fonts), with their sizes; they are fetched
// here, so one bar shows them all, and handed to the game's loader. Once the game has drawn its
// first frame the service worker (sw.js) is registered; it keeps this build for visits without
// a network.
'use strict';

(function () {
  const PENDING_IMPORT = 'kestrune.pendingImport';
  const MAX_SAVE_BYTES = 1024 * 1024;
  const $ = (id) => document.getElementById(id);
  const loading = $('loading');
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');

  function log(line) {
    console.log('Page: ' + line);
  }

  function toast(text, seconds) {
    const t = $('toast');
    t.textContent = text;
    t.hidden = false;
    clearTimeout(toast.timer);
    toast.timer = setTimeout(() => (t.hidden = true), (seconds || 4) * 1000);
  }

  function setProgress(fraction, text) {
    const percent = Math.max(0, Math.min(100, Math.floor(fraction * 100)));
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    statusLine.textContent = text + ' ' + percent + '%';
  }

  function stopWithMessage(text) {
    loading.classList.add('failed');
    statusLine.textContent = text;
  }

  // The page's query as the game's flags: ?lang=ja&tablet gives --lang ja --tablet. Only names
  // made of lower-case letters, digits and dashes are passed; the game refuses what it does not know.
  function gameArguments() {
    const args = [];
    for (const [name, value] of new URLSearchParams(location.search)) {
      if (!/^[a-z][a-z0-9-]*$/.test(name)) continue;
      args.push('--' + name);
      if (value !== '') args.push(value);
    }
    return args;
  }

  // Fetches `url` whole, telling `onBytes` each chunk's size as it arrives.
  async function fetchCounted(url, onBytes) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
    if (!response.body || !response.body.getReader) {
      const whole = await response.arrayBuffer();
      onBytes(whole.byteLength);
      return { buffer: whole, type: response.headers.get('Content-Type') };
    }
    const reader = response.body.getReader();
    const chunks = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      length += value.byteLength;
      onBytes(value.byteLength);
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const c of chunks) {
      bytes.set(c, at);
      at += c.byteLength;
    }
    return { buffer: bytes.buffer, type: response.headers.get('Content-Type') };
  }

  // Without a service worker in charge (a first visit) the files fetched here go into this
  // build's cache, so the worker, registered later, finds them and fetches nothing twice.
  async function keepForOffline(version, fetched) {
    if (!('caches' in window) || navigator.serviceWorker?.controller) return;
    try {
      const cache = await caches.open('kestrune-' + version);
      for (const [name, f] of Object.entries(fetched)) {
        const headers = f.type ? { 'Content-Type': f.type } : {};
        await cache.put(new URL(name, location.href).href, new Response(f.buffer.slice(0), { headers }));
      }
    } catch (e) {
      log('the build is not kept for offline play: ' + e);
    }
  }

  // --- the service worker ---------------------------------------------------------------------

  let gameStarted = false;
  let kept = Promise.resolve(); // the first visit's files going into the offline cache

  // A new build found by the worker waits until no page of the old one is open (the browser then
  // lets it take over), so no page ever runs files of two builds: the next start is the new build.
  function registerWorker() {
    if (!('serviceWorker' in navigator)) {
      log('no service worker in this browser: the game needs the network to start');
      return;
    }
    navigator.serviceWorker
      .register('sw.js', { scope: './', updateViaCache: 'none' })
      .then((reg) => {
        const watch = (worker) => {
          if (!worker) return;
          const check = () => {
            if (worker.state === 'installed' && navigator.serviceWorker.controller) {
              log('a new version was downloaded; it starts when the game is opened again');
            }
          };
          worker.addEventListener('statechange', check);
          check();
        };
        watch(reg.waiting);
        reg.addEventListener('updatefound', () => watch(reg.installing));
      })
      .catch((e) => log('the service worker was not registered: ' + e));
  }

  // --- what the game calls ----------------------------------------------------------------------

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  function stamp() {
    return new Date().toISOString().replace(/[-:]/g, '').replace('T', '-').slice(0, 15);
  }

  const reminders = new Map(); // key -> timer of a reminder shown while the page is open

  async function workerRegistration() {
    if (!('serviceWorker' in navigator)) return null;
    try {
      return (await navigator.serviceWorker.getRegistration()) || null;
    } catch {
      return null;
    }
  }

  async function showReminder(key, message) {
    const reg = await workerRegistration();
    const options = { tag: key, body: message, icon: 'icons/icon-192.png' };
    if (reg) await reg.showNotification('Kestrune', options);
    else new Notification('Kestrune', options);
  }

  const page = {
    version: null, // the build this page started

    // The first frame of the game is on the canvas: the loading screen goes.
    firstFrame() {
      if (gameStarted) return;
      gameStarted = true;
      performance.mark('kestrune-first-frame');
      loading.classList.add('done');
      setTimeout(() => (loading.hidden = true), 400);
      $('menu-button').hidden = false;
      log('the game is running');
      // After the page's own copy is in the cache: the worker then fetches none of it again.
      kept.then(registerWorker);
    },

    // The game cannot start in this browser (no WebGL): the loading screen stays and says why.
    cannotStart(text) {
      log('the game cannot start: ' + text);
      loading.hidden = false;
      loading.classList.remove('done');
      stopWithMessage(text);
    },

    // The saved game as a file the browser downloads.
    downloadSave(text) {
      download('kestrune-save-' + stamp() + '.json', new Blob([text], { type: 'application/json' }));
      toast('The game was saved to a file.');
      log('saved game exported (' + text.length + ' bytes)');
    },

    saveFailed(reason) {
      toast('The game could not be saved to a file: ' + reason, 6);
      log('saved game not exported: ' + reason);
    },

    // The text of a file chosen to load, kept until the game starts again (then the game, not yet
    // running, replaces its save with it); null when there is none.
    pendingImport() {
      try {
        return sessionStorage.getItem(PENDING_IMPORT);
      } catch {
        return null;
      }
    },

    importDone(ok, text) {
      try {
        sessionStorage.removeItem(PENDING_IMPORT);
      } catch {
        /* storage refused: nothing was kept */
      }
      toast(ok ? 'The game was loaded from the file.' : 'The file was not loaded: ' + text, 6);
      log(ok ? 'saved game imported' + (text ? ' (the game it replaced: ' + text + ')' : '') : 'import refused: ' + text);
    },

    // Sharing a picture: the browser's share sheet with the picture where it can share files,
    // else the picture is downloaded.
    share(title, text, url, png, fileName) {
      const file = png && png.byteLength ? new File([png], fileName || 'kestrune.png', { type: 'image/png' }) : null;
      const data = { title, text: url ? text + ' ' + url : text };
      if (file && navigator.canShare && navigator.canShare({ files: [file] })) {
        navigator
          .share({ ...data, files: [file] })
          .then(() => log('shared through the browser'))
          .catch((e) => log('share not sent: ' + (e && e.name)));
        return 'sheet';
      }
      if (!file && navigator.share) {
        navigator
          .share(data)
          .then(() => log('shared through the browser'))
          .catch((e) => log('share not sent: ' + (e && e.name)));
        return 'sheet';
      }
      if (file) {
        download(file.name, file);
        toast('The picture was saved; share it from your pictures.');
        log('no share sheet here: the picture was downloaded as ' + file.name);
        return 'download';
      }
      log('no share sheet here and no picture: nothing shared');
      return 'none';
    },

    // A reminder in `delayMinutes`, repeated every `intervalMinutes` when `repeat`: shown through
    // the browser's notifications when the player allowed them, else only logged.
    scheduleReminder(key, message, delayMinutes, repeat, intervalMinutes) {
      page.cancelReminder(key);
      const allowed = 'Notification' in window && Notification.permission === 'granted';
      if (!allowed) {
        const why = 'Notification' in window ? 'notifications are ' + Notification.permission : 'no notifications here';
        log('reminder ' + key + ' in ' + delayMinutes + ' minutes not shown (' + why + '): ' + message);
        return false;
      }
      const at = Date.now() + delayMinutes * 60000;
      if ('showTrigger' in Notification.prototype && typeof TimestampTrigger === 'function') {
        workerRegistration()
          .then((reg) =>
            reg &&
            reg.showNotification('Kestrune', {
              tag: key,
              body: message,
              icon: 'icons/icon-192.png',
              showTrigger: new TimestampTrigger(at), // eslint-disable-line no-undef
            }),
          )
          .catch((e) => log('reminder ' + key + ' not scheduled: ' + e));
      } else {
        const fire = (delay) => {
          reminders.set(
            key,
            setTimeout(() => {
              showReminder(key, message).catch((e) => log('reminder ' + key + ' not shown: ' + e));
              if (repeat && intervalMinutes > 0) fire(intervalMinutes * 60000);
            }, delay),
          );
        };
        fire(Math.max(0, at - Date.now()));
      }
      log('reminder ' + key + ' in ' + delayMinutes + ' minutes through the browser: ' + message);
      return true;
    },

    cancelReminder(key) {
      const cancel = (k) => {
        clearTimeout(reminders.get(k));
        reminders.delete(k);
      };
      if (key) cancel(key);
      else for (const k of [...reminders.keys()]) cancel(k);
      workerRegistration()
        .then(async (reg) => {
          if (!reg || !reg.getNotifications) return;
          const shown = await reg.getNotifications(key ? { tag: key, includeTriggered: true } : { includeTriggered: true });
          for (const n of shown) n.close();
        })
        .catch(() => {});
    },
  };

  // --- the page's menu ---------------------------------------------------------------------------

  const menu = $('menu');
  const note = menu.querySelector('.note');
  function remindersLabel() {
    if (!('Notification' in window)) return 'Evening reminders: not in this browser';
    if (Notification.permission === 'granted') return 'Evening reminders: on';
    if (Notification.permission === 'denied') return 'Evening reminders: blocked in the browser';
    return 'Allow evening reminders';
  }
  function openMenu(open) {
    menu.hidden = !open;
    note.textContent = '';
    menu.querySelector('[data-action="reminders"]').textContent = remindersLabel();
  }
  $('menu-button').addEventListener('click', () => openMenu(menu.hidden));
  menu.addEventListener('click', (e) => {
    const action = e.target && e.target.dataset && e.target.dataset.action;
    if (action === 'close') openMenu(false);
    if (action === 'export') {
      openMenu(false);
      if (typeof Module._kestrune_page_export === 'function') Module._kestrune_page_export();
      else page.saveFailed('the game is not running yet');
    }
    if (action === 'import') $('import-file').click();
    if (action === 'reminders' && 'Notification' in window && Notification.permission === 'default') {
      Notification.requestPermission()
        .then(() => openMenu(true))
        .catch(() => openMenu(true));
    }
  });
  $('import-file').addEventListener('change', async (e) => {
    const file = e.target.files && e.target.files[0];
    e.target.value = '';
    if (!file) return;
    if (file.size > MAX_SAVE_BYTES) {
      note.textContent = 'That file is too large to be a saved game.';
      return;
    }
    try {
      sessionStorage.setItem(PENDING_IMPORT, await file.text());
    } catch (err) {
      note.textContent = 'The file could not be read: ' + err;
      return;
    }
    log('loading the saved game of ' + file.name + ': the game starts again');
    location.reload();
  });

  // Pinch and double-tap zoom stay off (Safari ignores user-scalable=no).
  for (const type of ['gesturestart', 'gesturechange', 'dblclick']) {
    document.addEventListener(type, (e) => e.preventDefault(), { passive: false });
  }

  // The host's own configuration of the game (config.json beside the page: the service's address,
  // ad identifiers ...), as the environment variables the game's configuration reads
  // ("service.host" -> KESTRUNE_SERVICE_HOST). Only the host sets these, never the page's address.
  async function hostConfiguration() {
    const environment = {};
    try {
      const response = await fetch('config.json', { cache: 'no-cache' });
      const config = response.ok ? await response.json() : {};
      for (const [key, value] of Object.entries(config)) {
        if (!/^[a-z][a-z0-9._]*$/.test(key) || typeof value !== 'string') {
          log('config.json: ' + key + ' is not a configuration value; left out');
          continue;
        }
        environment['KESTRUNE_' + key.toUpperCase().replace(/[^A-Z0-9]/g, '_')] = value;
      }
    } catch (e) {
      log('config.json: ' + e + '; the built-in configuration is used');
    }
    return environment;
  }

  // --- start ---------------------------------------------------------------------------------

  async function start() {
    setProgress(0, 'Loading…');
    let build;
    try {
      const response = await fetch('build.json', { cache: 'no-cache' });
      if (!response.ok) throw new Error('HTTP ' + response.status);
      build = await response.json();
    } catch (e) {
      log('build.json: ' + e);
      stopWithMessage('Kestrune could not be loaded. Check the connection and reload the page.');
      return;
    }
    const preload = build.preload || [];
    const total = preload.reduce((sum, name) => sum + (build.files[name] || 0), 0) || 1;
    let received = 0;
    const fetched = {};
    try {
      await Promise.all(
        preload.map(async (name) => {
          fetched[name] = await fetchCounted(name, (n) => {
            received += n;
            setProgress(received / total, 'Loading pictures, sounds and fonts…');
          });
        }),
      );
    } catch (e) {
      log('loading: ' + e);
      stopWithMessage('Kestrune could not be loaded. Check the connection and reload the page.');
      return;
    }
    setProgress(1, 'Starting…');
    page.version = build.version;
    const environment = await hostConfiguration();
    kept = keepForOffline(build.version, fetched);

    const byName = (path) => fetched[String(path).split('/').pop()];
    window.Module = {
      canvas: $('canvas'),
      arguments: gameArguments(),
      kestrunePage: page,
      wasmBinary: fetched['game.wasm'] ? fetched['game.wasm'].buffer : undefined,
      getPreloadedPackage: (name) => (byName(name) ? byName(name).buffer : null),
      preRun: [
        () => {
          // The environment of the game's C library (emscripten's ENV, a global of game.js).
          if (typeof ENV !== 'object') return; // eslint-disable-line no-undef
          for (const [name, value] of Object.entries(environment)) ENV[name] = value; // eslint-disable-line no-undef
        },
      ],
      print: (text) => console.log(text),
      printErr: (text) => console.warn(text),
      onAbort: (what) => {
        loading.hidden = false;
        loading.classList.remove('done');
        stopWithMessage('Kestrune stopped (' + what + '). Reload the page to play on.');
      },
    };
    const script = document.createElement('script');
    script.src = build.main || 'game.js';
    script.onerror = () => stopWithMessage('Kestrune could not be loaded. Check the connection and reload the page.');
    document.body.appendChild(script);
  }

  window.kestrunePage = page;
  start();
})();
